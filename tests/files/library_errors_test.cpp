// A command catches one type for every library's error and still learns
// which file it was about: the libraries that read a named file say so,
// those handed bytes leave it to the caller.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "files/file_error.h"
#include "files/output_file.h"
#include "format/parse.h"
#include "format/png.h"
#include "make/colour.h"
#include "make/error.h"
#include "make/load.h"
#include "make/make_picture.h"
#include "make/target.h"
#include "pcsim/machine.h"

namespace showpic {
namespace {

std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

struct LibraryErrorCase {
  const char* name;
  std::function<void()> fail;
  std::type_index type;
  std::string file;     // what file() names
  std::string message;  // a part of what()
};

make::MadePicture tooManyColours() {
  make::RgbaImage image{4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 0x80)};
  make::MakeOptions options;
  options.target = *make::findTarget("vga256");
  options.colours = 1000;
  return make::makePicture(make::ImageSource::fromPixels(image, "tiny.png"), options);
}

TEST(LibraryError, IsOneBaseThatCarriesTheFile) {
  const LibraryErrorCase cases[] = {
      {"PictureBytes", [] { format::parse(bytes("MZ not a picture")); }, typeid(format::FormatError), "", ""},
      {"PngBytes", [] { format::decodePng(bytes("no PNG")); }, typeid(format::PngError), "", ""},
      {"NamedImage", [] { make::ImageSource::open({}, "photo.jpg"); }, typeid(make::Error), "photo.jpg",
       "photo.jpg is empty"},
      // Colour reduction sees only pixels; the picture is made from the
      // source all the same, and its error names that source.
      {"PictureMadeFromAnImage", [] { tooManyColours(); }, typeid(make::Error), "tiny.png",
       "tiny.png: the colour count must be 2 to 256"},
      {"AboutNoFile", [] { make::parseColour("no colour"); }, typeid(make::Error), "", "colour 'no colour'"},
      {"Output", [] { files::writeFileAtomically("no-such-folder/PIC.EXE", bytes("data"), false); },
       typeid(files::OutputError), "no-such-folder/PIC.EXE", "cannot write no-such-folder/PIC.EXE: "},
      {"ProgramBytes", [] { pcsim::Machine(pcsim::MachineConfig{}).load(bytes("MZ")); }, typeid(pcsim::LoadError), "",
       ""},
  };
  for (const LibraryErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.fail();
      ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
      EXPECT_EQ(std::type_index(typeid(e)), c.type);
      EXPECT_EQ(e.file(), c.file);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace showpic
