#include "cli/info_command.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/command_error.h"
#include "cli/control_bytes.h"
#include "cli/disk/disk_listing.h"
#include "cli/input_file.h"
#include "cli/usage.h"
#include "display/screen.h"
#include "format/hex.h"
#include "format/layout.h"
#include "format/parse.h"
#include "make/target.h"

namespace showpic::cli {

namespace {

using Json = nlohmann::ordered_json;
namespace F = showpic::format;
using F::hex;

struct InfoOptions {
  std::vector<std::string> files;
  bool json = false;
  std::span<const uint8_t> knownViewer;
};

const char* kindName(F::PictureKind kind) {
  switch (kind) {
    case F::PictureKind::OneBit: return "one-bit";
    case F::PictureKind::Planar: return "planar";
    case F::PictureKind::BytePerPixel: return "byte-per-pixel";
  }
  return "";
}

std::string matchingTarget(const F::PictureHeader& h) {
  for (const make::Target& t : make::namedTargets())
    if (t.width == h.width && t.height == h.height && t.bitsPerPixel == h.bitsPerPixel) return t.name;
  return "custom";
}

Json adapters(const F::PictureHeader& h) {
  Json list = Json::array();
  for (const display::Adapter& adapter : display::adapters()) {
    const std::optional<display::PictureOnScreen> shown = display::pictureOnScreen(adapter, h);
    Json entry{{"adapter", adapter.name}};
    if (!shown) {
      entry["mode"] = nullptr;
      entry["shows"] = "refused";
    } else {
      entry["mode"] = display::screenModeInfo(shown->mode).name;
      entry["shows"] = display::showingName(shown->showing);
      entry["shown"] = display::describeShowing(*shown);
    }
    list.push_back(entry);
  }
  return list;
}

// Whether the file carries the known viewer: its code and tables, all but
// the header and palette a maker fills in, byte for byte.
bool carriesViewerCode(std::span<const uint8_t> viewer, std::span<const uint8_t> file, const F::ParsedPicture& p) {
  namespace L = showpic::layout;
  if (viewer.size() <= L::ViewerCodeOffset) return false;
  const size_t imageStart = static_cast<size_t>(p.exe.headerParagraphs) * 16;
  if (imageStart > file.size() || file.size() - imageStart < viewer.size()) return false;
  const std::span<const uint8_t> image = file.subspan(imageStart);
  return std::equal(viewer.begin() + L::ViewerCodeOffset, viewer.end(), image.begin() + L::ViewerCodeOffset);
}

// Where the viewer's own entry jump leads.
unsigned viewerStart(std::span<const uint8_t> viewer) {
  namespace L = showpic::layout;
  return (L::EntryJumpBytes + (viewer[L::EntryJumpOffset + 1] | (viewer[L::EntryJumpOffset + 2] << 8))) & 0xFFFF;
}

// A file that carries a known viewer must start it where the viewer's own
// entry jump does; an entry jump that lands elsewhere starts the program in
// the middle of its code, which runs until the machine stops it.
void warnOnMisplacedEntry(std::span<const uint8_t> viewer, std::span<const uint8_t> file, F::ParsedPicture& p) {
  if (!carriesViewerCode(viewer, file, p)) return;
  const unsigned start = viewerStart(viewer);
  if (p.entryTarget != start)
    p.warnings.push_back("the entry jump leads to image offset " + hex(p.entryTarget) +
                         ", not to the start of its viewer at " + hex(start) +
                         ": the program would run from the middle of its code");
}

}  // namespace

Json describePicture(const std::string& file, const F::ParsedPicture& p, std::span<const uint8_t> fileBytes,
                     std::span<const uint8_t> knownViewer) {
  const F::PictureHeader& h = p.header;
  // The viewer this build makes files with is 8086 code: a file that
  // carries it, entered at its start, runs on every PC from the 8088 on.
  // What another viewer needs is not known here.
  const bool ourViewer = carriesViewerCode(knownViewer, fileBytes, p) && p.entryTarget == viewerStart(knownViewer);
  Json viewer{{"end", p.viewerEnd ? Json(*p.viewerEnd) : Json(nullptr)},
              {"minimumProcessor", ourViewer ? Json("8088") : Json(nullptr)},
              {"entry", p.entryTarget},
              {"version", std::to_string(h.versionMajor) + "." + std::to_string(h.versionMinor)},
              {"creator", h.creator()}};
  return Json{
      {"file", file},
      {"fileBytes", p.fileBytes},
      {"width", h.width},
      {"height", h.height},
      {"bitsPerPixel", h.bitsPerPixel},
      {"colours", 1 << h.bitsPerPixel},
      {"kind", kindName(F::kindOf(h.bitsPerPixel))},
      {"bytesPerLine", h.bytesPerLine},
      {"lineBytes", F::lineBytes(h)},
      {"encoding", {{"value", h.encoding}, {"name", h.isRunLength() ? "run-length" : "raw"}}},
      {"dataStart", p.dataStart},
      {"dataFileOffset", p.dataFileOffset()},
      {"dataBytes", p.data.size()},
      {"dataBytesUsed", p.scan.bytesUsed},
      {"rows",
       {{"complete", p.scan.completeRows},
        {"height", h.height},
        {"problem", p.scan.problem.empty() ? Json(nullptr) : Json(p.scan.problem)}}},
      {"dataComplete", p.dataComplete()},
      {"target", matchingTarget(h)},
      {"adapters", adapters(h)},
      {"viewer", viewer},
      {"executable",
       {{"pages", p.exe.pages},
        {"lastPageBytes", p.exe.lastPageBytes},
        {"initialSs", p.exe.initialSs},
        {"initialSp", p.exe.initialSp},
        {"minExtra", p.exe.minExtra},
        {"maxExtra", p.exe.maxExtra}}},
      {"warnings", p.warnings},
  };
}

namespace {

void printText(const Json& d, std::ostream& out) {
  auto u = [](const Json& v) { return v.get<unsigned>(); };
  out << shownName(d["file"].get<std::string>()) << ": self-displaying picture, " << d["width"] << " x " << d["height"]
      << ", " << d["bitsPerPixel"] << (d["bitsPerPixel"] == 1 ? " bit" : " bits") << " a pixel (" << d["colours"]
      << " colours, " << d["kind"].get<std::string>() << "), " << d["encoding"]["name"].get<std::string>() << "\n";
  out << "  target        " << d["target"].get<std::string>() << "\n";
  out << "  lines         " << d["lineBytes"] << " bytes (bytesPerLine field " << d["bytesPerLine"] << ")\n";
  out << "  data          at image offset " << hex(u(d["dataStart"])) << " (file offset " << hex(u(d["dataFileOffset"]))
      << "), " << d["dataBytes"] << " bytes, " << d["dataBytesUsed"] << " used by the rows\n";
  out << "  rows          " << d["rows"]["complete"] << " of " << d["rows"]["height"] << " complete";
  if (!d["rows"]["problem"].is_null()) out << ": " << d["rows"]["problem"].get<std::string>();
  out << "\n";
  const Json& v = d["viewer"];
  out << "  viewer        " << (v["end"].is_null() ? std::string("length unknown") : "ends at " + hex(u(v["end"])))
      << ", entry at " << hex(u(v["entry"])) << ", version " << v["version"].get<std::string>() << ", creator \""
      << escapedText(v["creator"].get<std::string>()) << "\"\n";
  out << "  processor     "
      << (v["minimumProcessor"].is_null() ? std::string("as its viewer needs (not this maker's viewer)")
                                          : "any PC from the " + v["minimumProcessor"].get<std::string>() + " on")
      << "\n";
  std::string shown, refused;
  for (const Json& a : d["adapters"]) {
    std::string name = a["adapter"].get<std::string>();
    if (a["mode"].is_null()) {
      refused += (refused.empty() ? "" : ", ") + name;
    } else {
      shown += (shown.empty() ? "" : ", ") + name + " " + a["mode"].get<std::string>();
      if (a["shows"] != "whole") shown += " (" + a["shown"].get<std::string>() + ")";
    }
  }
  out << "  shown by      " << (shown.empty() ? "no adapter" : shown) << "\n";
  if (!refused.empty()) out << "  refused by    " << refused << "\n";
  for (const Json& w : d["warnings"]) out << "  warning: " << w.get<std::string>() << "\n";
}

// A floppy image's description: the disk, and each picture on it as
// described on its own (the other files by name only).
Json describedDisk(const std::string& file, const disk::DiskListing& listing, std::span<const uint8_t> knownViewer) {
  Json names = Json::array(), pictures = Json::array();
  for (const disk::DiskFileBytes& onDisk : listing.files) {
    names.push_back(onDisk.name);
    try {
      pictures.push_back(describePicture(onDisk.name, F::parse(onDisk.bytes), onDisk.bytes, knownViewer));
    } catch (const FileError&) {
      // SHOW.BAT, or anything else that is not a picture
    }
  }
  return Json{{"file", file},
              {"disk", {{"format", listing.format}, {"label", listing.label}, {"files", names}}},
              {"pictures", pictures}};
}

void printDiskText(const Json& d, std::ostream& out) {
  const Json& disk = d["disk"];
  out << shownName(d["file"].get<std::string>()) << ": " << disk["format"].get<std::string>() << " floppy disk"
      << (disk["label"] == "" ? "" : " " + shownName(disk["label"].get<std::string>())) << ", " << disk["files"].size()
      << (disk["files"].size() == 1 ? " file, " : " files, ") << d["pictures"].size()
      << (d["pictures"].size() == 1 ? " picture" : " pictures") << "\n";
  for (const Json& picture : d["pictures"]) printText(picture, out);
}

// The file's description; throws CommandError.
Json described(const std::string& file, std::span<const uint8_t> knownViewer) {
  std::vector<uint8_t> bytes = readInputFile(file);
  if (std::optional<disk::DiskListing> listing = disk::listDiskImage(file, bytes))
    return describedDisk(file, *listing, knownViewer);
  F::ParsedPicture picture;
  try {
    picture = F::parse(bytes, {.requireCompleteData = false});
  } catch (const FileError& e) {
    throw CommandError(reportedMessage(e, file));
  }
  warnOnMisplacedEntry(knownViewer, bytes, picture);
  return describePicture(file, picture, bytes, knownViewer);
}

// One JSON object a file, or one block of text, a blank line between
// blocks. A file that cannot be described is named on standard error (and
// with --json is an object {"file", "error"} too); the others still are.
void runInfo(const InfoOptions& options) {
  std::string lastFailure;
  size_t failed = 0;
  bool printedBlock = false;
  for (const std::string& file : options.files) {
    Json description;
    try {
      description = described(file, options.knownViewer);
    } catch (const CommandError& e) {
      description = Json{{"file", file}, {"error", e.what()}};
      lastFailure = e.what();
      ++failed;
      if (options.files.size() > 1) std::cerr << errorLine("info", e.what()) << "\n";
      if (!options.json) continue;
    }
    // Another maker's creator text, and a name, may hold bytes that are
    // not UTF-8: they are shown as U+FFFD rather than failing.
    if (options.json) {
      std::cout << description.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
    } else {
      if (printedBlock) std::cout << "\n";
      if (description.contains("disk")) printDiskText(description, std::cout);
      else printText(description, std::cout);
      printedBlock = true;
    }
    std::cout.flush();
  }
  if (failed == 0) return;
  if (options.files.size() == 1) throw CommandError(lastFailure);
  throw CommandError(std::to_string(failed) + " of " + std::to_string(options.files.size()) +
                     " files could not be described");
}

}  // namespace

void addInfoCommand(CLI::App& app, std::span<const uint8_t> knownViewer) {
  auto options = std::make_shared<InfoOptions>();
  options->knownViewer = knownViewer;
  CLI::App* info = app.add_subcommand("info",
                                      "Describe a self-displaying picture: size, depth, encoding, "
                                      "where its data lies and which adapters can show it");
  info->add_option("FILE", options->files, "the self-displaying pictures (.EXE), or floppy images: their pictures")
      ->required();
  info->add_flag("--json", options->json,
                 "print each description as one JSON object (on failure {\"file\": ..., \"error\": ...})");
  info->footer("The creator text is the file's own: on the terminal, its control bytes are shown escaped (\\x1B).\n\n" +
               exitStatusSection(
                   {{"0", "every file was described"},
                    {"1", "a file cannot be read or is not a picture of the format (the others are still described)"},
                    {"2", "the command line is wrong"}}) +
               "\n\nExamples:\n"
               "  showpic info PHOTO.EXE\n"
               "  showpic info PHOTO.EXE --json | jq .adapters\n"
               "  showpic info *.EXE\n"
               "  showpic info PICTURES.IMG");
  info->callback([options] { runInfo(*options); });
}

}  // namespace showpic::cli
