// The program entry: the application object, then the main window, the About window and the
// Settings window in that order, then the event loop until the application ends.

#include "assets/embedded.h"
#include "ui/Unit1/Unit1.h"
#include "ui/platform/application.h"

#if MEKANOR_HAVE_Unit2
#include "ui/Unit2/Unit2.h"
#endif
#if MEKANOR_HAVE_Unit3
#include "ui/Unit3/Unit3.h"
#endif
#if MEKANOR_HAVE_BLOB_LOOKUP
#include "player/loader/xm_blobs.h"
#endif
#if MEKANOR_HAVE_MUSIC_OUTPUT
#include "audio/music_output.h"
#endif

#include <clocale>
#include <cstdint>
#include <memory>

namespace {

#if MEKANOR_HAVE_BLOB_LOOKUP
// The player's named module sources are the blobs compiled into the program.
bool findProgramBlob(const char* name, const void** data, std::uint32_t* size)
{
    const mekanor::assets::Blob* blob = mekanor::assets::findBlob(name);
    if (blob == nullptr) {
        return false;
    }
    *data = blob->bytes.data();
    *size = static_cast<std::uint32_t>(blob->bytes.size());
    return true;
}
#endif

void preparePlayer()
{
#if MEKANOR_HAVE_BLOB_LOOKUP
    XmSetBlobLookup(&findProgramBlob);
#endif
#if MEKANOR_HAVE_MUSIC_OUTPUT
    mekanor::audio::installMusicOutput();
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    // The saved base's character set and the decimal separator follow the user's locale.
    std::setlocale(LC_ALL, "");
    preparePlayer();
    mekanor::platform::Application application(argc, argv);

    TForm1 form1;
#if MEKANOR_HAVE_Unit2 && MEKANOR_HAVE_Unit3
    TForm2 form2(&form1);
    TForm3 form3(&form1);
    form1.setSecondaryWindows(&form2, &form3);
#endif
    form1.show();
    return application.exec();
}
