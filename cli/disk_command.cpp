#include "cli/disk_command.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_error.h"
#include "cli/disk/disk_room.h"
#include "cli/disk/floppy_formats.h"
#include "cli/disk/mtools.h"
#include "cli/disk/slide_show.h"
#include "cli/input_file.h"
#include "cli/usage.h"
#include "files/dos_names.h"
#include "files/output_file.h"
#include "format/layout.h"
#include "format/parse.h"

namespace showpic::cli {
namespace {

namespace fs = std::filesystem;

struct DiskOptions {
  std::vector<std::string> files;
  std::string output;
  std::string format = std::string(disk::DefaultFloppyFormat);
  std::string label;
  std::string show;  // empty: DefaultShow, and /FAD where the picture fades
  bool force = false;
};

constexpr std::string_view DefaultShow = "/W05";
constexpr std::string_view Fade = "/FAD";
constexpr std::size_t LabelLength = 11;
// What a DOS volume label cannot hold besides control characters: those
// of file names that are not allowed in one, and the dot.
constexpr std::string_view NotInLabels = "\"*+,./:;<=>?[\\]|";

// The label as DOS keeps it (capitals), or a usage error saying why not.
std::string dosLabel(const std::string& label) {
  std::string upper;
  for (char c : label) {
    if (c < 0x20 || c > 0x7e || NotInLabels.find(c) != std::string_view::npos)
      throw UsageError("--label: a volume label cannot hold '" + std::string(1, c) + "' (letters, digits, spaces " +
                       "and - _ ! # $ & ' ( ) @ ^ { } ~ are fine)");
    upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  if (upper.size() > LabelLength)
    throw UsageError("--label: a volume label holds at most " + std::to_string(LabelLength) + " characters, not " +
                     std::to_string(upper.size()));
  return upper;
}

// A private folder for the image while it is made, removed afterwards.
class WorkFolder {
 public:
  WorkFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/showpic-disk.XXXXXX";
    if (!::mkdtemp(pattern.data()))
      throw CommandError("cannot make a temporary folder in " + fs::path(pattern).parent_path().string() + ": " +
                         std::strerror(errno));
    path_ = pattern;
  }
  ~WorkFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

void writeWorkFile(const fs::path& path, std::span<const uint8_t> bytes) {
  try {
    files::writeFileAtomically(path, bytes, false);
  } catch (const FileError& e) {
    throw CommandError(e.what());
  }
}

struct DiskPicture {
  std::string input;
  std::string dosName;
  std::vector<uint8_t> bytes;
  bool fades = false;  // more than two colours: /FAD fades it on a VGA
};

std::vector<DiskPicture> readPictures(const DiskOptions& options) {
  std::vector<fs::path> inputs(options.files.begin(), options.files.end());
  // A picture named SHOW.EXE would run instead of SHOW.BAT where the
  // user types SHOW.
  const std::vector<std::string> names = files::dosNamesFor(inputs, {"SHOW.EXE"});
  std::vector<DiskPicture> pictures;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    DiskPicture p{options.files[i], names[i], readInputFile(options.files[i])};
    try {
      p.fades = format::parse(p.bytes).header.bitsPerPixel != layout::OneBitPerPixel;
    } catch (const FileError& e) {
      throw CommandError(reportedMessage(e, p.input));
    }
    pictures.push_back(std::move(p));
  }
  return pictures;
}

std::vector<uint8_t> readWholeFile(const fs::path& path) { return readInputFile(path.string()); }

void runDisk(const DiskOptions& options) {
  const std::string label = dosLabel(options.label);
  if (const std::string why = disk::whyNotSwitches(options.show); !why.empty()) throw UsageError("--show: " + why);
  const disk::FloppyFormat& format = disk::findFloppyFormat(options.format);
  try {
    files::checkDistinctFiles({options.files.begin(), options.files.end()}, {options.output});
    files::checkMayWrite(options.output, options.force);
  } catch (const FileError& e) {
    throw CommandError(e.what());
  }
  const std::vector<DiskPicture> pictures = readPictures(options);

  std::vector<disk::Slide> slides;
  for (const DiskPicture& p : pictures) {
    const std::string defaults = std::string(DefaultShow) + (p.fades ? " " + std::string(Fade) : "");
    slides.push_back({p.dosName, options.show.empty() ? defaults : options.show});
  }
  const std::string batch = disk::slideShowBatch(slides);

  WorkFolder work;
  const fs::path image = work / "disk.img";
  disk::formatImage(image, format, label);
  const std::vector<uint8_t> formatted = readWholeFile(image);
  std::vector<disk::DiskFile> onDisk = {{std::string(disk::SlideShowName), batch.size()}};
  for (const DiskPicture& p : pictures) onDisk.push_back({p.input + " (" + p.dosName + ")", p.bytes.size()});
  disk::checkFits(onDisk, pictures.size(), disk::roomOnNewDisk(formatted, !label.empty()), std::string(format.name));

  std::vector<fs::path> copies = {work / std::string(disk::SlideShowName)};
  writeWorkFile(copies.back(), {reinterpret_cast<const uint8_t*>(batch.data()), batch.size()});
  for (const DiskPicture& p : pictures) {
    copies.push_back(work / p.dosName);
    writeWorkFile(copies.back(), p.bytes);
  }
  disk::copyIntoImage(image, copies);
  try {
    files::writeFileAtomically(options.output, readWholeFile(image), options.force);
  } catch (const FileError& e) {
    throw CommandError(e.what());
  }
  // With the image on standard output, what was written is said on standard error.
  std::ostream& said = options.output == files::StandardOutput ? std::cerr : std::cout;
  said << "showpic disk: " << options.output << ": " << format.name << " disk" << (label.empty() ? "" : " " + label)
       << ", " << pictures.size() << (pictures.size() == 1 ? " picture" : " pictures") << " and " << disk::SlideShowName
       << "\n";
}

std::string formatHelp() {
  std::string help = "the floppy disk to write (default " + std::string(disk::DefaultFloppyFormat) + "):";
  for (const disk::FloppyFormat& f : disk::floppyFormats())
    help += "\n  " + std::string(f.name) + std::string(7 - f.name.size(), ' ') + std::string(f.drive);
  return help;
}

}  // namespace

void addDiskCommand(CLI::App& app) {
  auto options = std::make_shared<DiskOptions>();
  CLI::App* disk = app.add_subcommand(
      "disk",
      "Write a FAT12 floppy disk image of the pictures and a SHOW.BAT that shows them in turn (for a PC's drive, a "
      "drive emulator or an emulator's imgmount)");
  disk->add_option("FILE", options->files, "the self-displaying pictures (.EXE), in the order SHOW.BAT shows them")
      ->required();
  disk->add_option("-o,--output", options->output, "the disk image to write (e.g. PICTURES.IMG)")->required();
  disk->add_option("--format", options->format, formatHelp())->check(CLI::IsMember(disk::floppyFormatNames()));
  disk->add_option("--label", options->label, "the disk's volume label: up to 11 characters, kept in capitals");
  disk->add_option("--show", options->show,
                   "the switches SHOW.BAT gives every picture (default " + std::string(DefaultShow) +
                       ", and /FAD for each picture of more than two colours, which fades in and out on a VGA)");
  disk->add_flag("-f,--force", options->force, "replace the image if it exists");
  disk->footer(exitStatusSection({{"0", "the image was written"},
                                  {"1",
                                   "a file is not a picture, the pictures do not fit on the disk (nothing is "
                                   "written; the message says how many fit), or the image cannot be written"},
                                  {"2", "the command line is wrong"}}) +
               "\n\nOn the PC (or in DOSBox: imgmount a PICTURES.IMG -t floppy):\n"
               "  A:\n"
               "  SHOW.BAT\n"
               "\nExamples:\n"
               "  showpic disk PHOTO.EXE CAT.EXE -o PICTURES.IMG\n"
               "  showpic disk pictures/*.EXE -o PICS.IMG --format 1.44m --label HOLIDAY\n"
               "  showpic disk CGA.EXE -o XT.IMG --show \"/W10 /KEY\" --force");
  disk->callback([options] { runDisk(*options); });
}

}  // namespace showpic::cli
