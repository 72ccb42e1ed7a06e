/*
 * Runs one module load from start to finish and owns the result. Both loading constructors end in
 * load(), which creates the arena, opens a reader of its own, has XmLoadModule fill the module
 * record from it and then keeps the error and the read counts. The arena and the module record
 * travel as a pair, since the record points into the arena: moves and moveInto() take both and
 * leave empty ones behind, and release() gives both up.
 */
#include "player/loader/xm_loaded_module.h"

#include <type_traits>
#include <utility>

// Handing a module on copies its record: every pointer in it names a block of the arena, which
// stays where it is, never the record itself.
static_assert(std::is_trivially_copyable_v<XmModule>);

XmLoadedModule::XmLoadedModule(std::span<const unsigned char> bytes, const XmLoadRules& rules, Texts texts,
                               std::size_t arenaLimit) {
    load(XmMemoryReader, bytes.data(), static_cast<std::uint32_t>(bytes.size()), rules, texts, arenaLimit);
}

XmLoadedModule::XmLoadedModule(const XmReaderOps& kind, const void* source, std::uint32_t parameter,
                               const XmLoadRules& rules, Texts texts, std::size_t arenaLimit) {
    load(kind, source, parameter, rules, texts, arenaLimit);
}

XmLoadedModule::~XmLoadedModule() {
    release();
}

// The other object is left with an empty arena, so its destructor cannot free the blocks now held
// here.
XmLoadedModule::XmLoadedModule(XmLoadedModule&& other) noexcept
    : arena_(std::exchange(other.arena_, XmArena{})),
      module_(std::exchange(other.module_, XmModule{})),
      texts_(std::exchange(other.texts_, XmModuleTexts{})),
      warnings_(std::exchange(other.warnings_, {})),
      error_(std::exchange(other.error_, XmLoadError::Ok)),
      shortReads_(std::exchange(other.shortReads_, 0)),
      missingBytes_(std::exchange(other.missingBytes_, 0)) {}

XmLoadedModule& XmLoadedModule::operator=(XmLoadedModule&& other) noexcept {
    if (this == &other) return *this;
    // The old blocks go first: once arena_ is overwritten, nothing here could free them.
    release();
    arena_ = std::exchange(other.arena_, XmArena{});
    module_ = std::exchange(other.module_, XmModule{});
    texts_ = std::exchange(other.texts_, XmModuleTexts{});
    warnings_ = std::exchange(other.warnings_, {});
    error_ = std::exchange(other.error_, XmLoadError::Ok);
    shortReads_ = std::exchange(other.shortReads_, 0);
    missingBytes_ = std::exchange(other.missingBytes_, 0);
    return *this;
}

void XmLoadedModule::moveInto(XmArena& arena, XmModule& module) {
    XmArenaDestroy(arena, module);
    // Only these two records move; texts, warnings, error and read counts stay in this object.
    arena = std::exchange(arena_, XmArena{});
    module = std::exchange(module_, XmModule{});
}

// A failed load gives its blocks back at once: only the reason and the read counts stay.
void XmLoadedModule::load(const XmReaderOps& kind, const void* source, std::uint32_t parameter,
                          const XmLoadRules& rules, Texts texts, std::size_t arenaLimit) {
    if (!XmArenaCreate(arena_, arenaLimit)) {
        error_ = XmLoadError::OutOfMemory;
        return;
    }
    // Zeroed because XmReaderSelect closes the source of any reader whose ops is not null.
    XmReader reader{};
    XmReaderSelect(reader, kind, source, parameter);
    XmReaderOpen(reader);
    error_ =
        XmLoadModule(reader, module_, arena_, rules, texts == Texts::Keep ? &texts_ : nullptr, &warnings_);
    XmReaderClose(reader);
    // Closing leaves the counts and ops in place, so both can still be read here.
    shortReads_ = reader.shortReads;
    missingBytes_ = XmReaderMissingBytes(reader);
    if (error_ != XmLoadError::Ok) release();
}

void XmLoadedModule::release() {
    XmArenaDestroy(arena_, module_);
}
