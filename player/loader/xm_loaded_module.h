#pragma once
// A module loaded outside the player: the module record, the arena that holds its tables and
// samples, the file's texts and how the load went, owned by this object until it is destroyed
// or handed to the player (XmPlayLoaded, XmOfflineSession). Loading touches no process-wide
// state, so a tool may load, inspect and measure modules while the player plays another.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "player/loader/xm_alloc.h"
#include "player/loader/xm_load.h"
#include "player/loader/xm_module_texts.h"
#include "player/loader/xm_reader.h"
#include "player/records/xm_state.h"
#include "player/sequencer/xm_sequencer.h"

class XmLoadedModule {
  public:
    // Whether the load keeps the file's texts (playing does not need them).
    enum class Texts : std::uint8_t { Skip, Keep };

    // Empty: no module, nothing loaded.
    XmLoadedModule() = default;

    // Loads `bytes` (read through the memory source) by `rules` into an arena of its own with
    // the given budget. A failed load keeps no block: loaded() is false and error() says why.
    XmLoadedModule(std::span<const unsigned char> bytes, const XmLoadRules& rules, Texts texts = Texts::Keep,
                   std::size_t arenaLimit = XmArenaDefaultLimit);

    // The same from any source kind (as XmPlay's flags choose them: bytes and their size, a file
    // name or a blob name).
    XmLoadedModule(const XmReaderOps& kind, const void* source, std::uint32_t parameter,
                   const XmLoadRules& rules, Texts texts = Texts::Keep,
                   std::size_t arenaLimit = XmArenaDefaultLimit);

    ~XmLoadedModule();
    XmLoadedModule(XmLoadedModule&& other) noexcept;
    XmLoadedModule& operator=(XmLoadedModule&& other) noexcept;
    XmLoadedModule(const XmLoadedModule&) = delete;
    XmLoadedModule& operator=(const XmLoadedModule&) = delete;

    bool loaded() const { return module_.loaded; }
    // Why the load failed; Ok after a success (and for an empty object).
    XmLoadError error() const { return error_; }
    // Reads that delivered fewer bytes than asked (a file shorter than its fields say).
    std::uint32_t shortReads() const { return shortReads_; }
    // Memory and blob sources: how many bytes the load asked for beyond the end of the source.
    std::int64_t missingBytes() const { return missingBytes_; }
    // What the load got over without failing (compressed samples that end early or do not
    // decode), in the order it met them.
    const std::vector<XmLoadWarning>& warnings() const { return warnings_; }
    // Bytes the module takes in its arena (tables and decoded samples).
    std::size_t arenaBytes() const { return arena_.bytes; }

    const XmModule& module() const { return module_; }
    // Empty unless the load kept texts.
    const XmModuleTexts& texts() const { return texts_; }

    // The song's place before it plays: XmStartAtOrder, XmMeasureSong and XmFrameOfRow on the
    // module.
    void startAtOrder(std::uint32_t order) { XmStartAtOrder(module_, order); }
    XmSongLength measureSong(std::uint64_t maxFrames) { return XmMeasureSong(module_, maxFrames); }
    std::optional<std::uint64_t> frameOfRow(std::uint32_t order, std::uint32_t row, std::uint64_t maxFrames) {
        return XmFrameOfRow(module_, order, row, maxFrames);
    }
    // Hands the module to a new owner: the arena record and the module record move into `arena`
    // and `module` (whose own blocks are released first), and this object is left empty. The
    // blocks stay where they are, so every pointer of the module stays valid.
    void moveInto(XmArena& arena, XmModule& module);

  private:
    void load(const XmReaderOps& kind, const void* source, std::uint32_t parameter, const XmLoadRules& rules,
              Texts texts, std::size_t arenaLimit);
    void release();

    XmArena arena_{};
    XmModule module_{};
    XmModuleTexts texts_;
    std::vector<XmLoadWarning> warnings_;
    XmLoadError error_ = XmLoadError::Ok;
    std::uint32_t shortReads_ = 0;
    std::int64_t missingBytes_ = 0;
};
