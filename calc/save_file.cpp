/*
 * Writes the bonus base to a text file and picks the folder to offer first. saveBase settles the
 * path and encodes the text before it calls the file layer, and turns a files::WriteError into the
 * calculator's own FileCreateError.
 */
#include "calc/save_file.h"

#include "calc/errors.h"
#include "calc/folder_access.h"
#include "calc/utf_text.h"
#include "files/path_text.h"
#include "files/replace.h"

namespace mekanor::calc {

std::u16string savePathFor(std::u16string_view chosenPath) {
    std::u16string path(chosenPath);
    path += u".txt";
    return path;
}

void saveBase(std::u16string_view chosenPath, std::u16string_view base, std::string_view codeset) {
    const std::u16string path = savePathFor(chosenPath);
    const std::string bytes = encodeBaseText(base, codeset);
    try {
        files::replaceFile(files::pathFromUtf8(toUtf8(path)), bytes);
    } catch (const files::WriteError& failure) {
        throw FileCreateError(path, fromUtf8(failure.what()));
    }
}

std::u16string firstSaveFolder(std::u16string_view programFolder, std::u16string_view documentsFolder,
                               std::u16string_view homeFolder) {
    for (const std::u16string_view folder : {programFolder, documentsFolder}) {
        if (!folder.empty() && mayWriteInFolder(files::pathFromUtf8(toUtf8(folder)))) {
            return std::u16string(folder);
        }
    }
    // The home folder is returned untested, even when it is empty, so the result may be a folder
    // that takes no files.
    return std::u16string(homeFolder);
}

}  // namespace mekanor::calc
