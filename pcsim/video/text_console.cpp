#include "pcsim/video/text_console.h"

#include <algorithm>
#include <cstdlib>

#include "pcsim/video/bios_data.h"

namespace pcsim::video {

namespace {

constexpr uint32_t MonochromeText = 0xB0000, ColourText = 0xB8000;
constexpr uint8_t Bell = 0x07, Backspace = 0x08, LineFeed = 0x0A, CarriageReturn = 0x0D;
constexpr uint8_t DefaultRows = 25;

class TextPage {
 public:
  TextPage(Card& card, MachineServices& machine, uint8_t page) : card_(card), machine_(machine), page_(page & 7) {
    columns_ = std::max<int>(1, readWord(machine, bda::Columns));
    const uint8_t rowsMinusOne = machine.readMemory(bda::RowsMinusOne);
    rows_ = rowsMinusOne ? rowsMinusOne + 1 : DefaultRows;
    base_ = (readWord(machine, bda::CrtcPort) == MonoCrtcIndexPort ? MonochromeText : ColourText) +
            static_cast<uint32_t>(page_) * readWord(machine, bda::PageBytes);
  }

  int columns() const { return columns_; }
  int rows() const { return rows_; }

  int cursorColumn() const { return machine_.readMemory(cursorAddress()); }
  int cursorRow() const { return machine_.readMemory(cursorAddress() + 1); }
  void setCursor(int row, int column) {
    machine_.writeMemory(cursorAddress(), static_cast<uint8_t>(column));
    machine_.writeMemory(cursorAddress() + 1, static_cast<uint8_t>(row));
  }

  uint8_t character(int row, int column) const { return read(cellAddress(row, column)); }
  uint8_t attribute(int row, int column) const { return read(cellAddress(row, column) + 1); }
  void put(int row, int column, uint8_t c, uint8_t a) {
    card_.writeVideo(cellAddress(row, column), c);
    card_.writeVideo(cellAddress(row, column) + 1, a);
  }
  void putCharacter(int row, int column, uint8_t c) { card_.writeVideo(cellAddress(row, column), c); }

  // Moves the window's rows up (lines > 0) or down (lines < 0) and blanks
  // the rows that come free with the attribute; 0 lines blanks it all.
  void scroll(int lines, int top, int left, int bottom, int right, uint8_t fill) {
    bottom = std::min(bottom, rows_ - 1);
    right = std::min(right, columns_ - 1);
    if (top > bottom || left > right) return;
    const int height = bottom - top + 1;
    machine_.spend(static_cast<uint64_t>(height) * static_cast<uint64_t>(right - left + 1));  // a word a cell
    if (lines == 0 || std::abs(lines) >= height) lines = height;
    const bool up = lines > 0;
    const int n = std::abs(lines);
    for (int i = 0; i < height; ++i) {
      const int row = up ? top + i : bottom - i;
      const int from = up ? row + n : row - n;
      for (int column = left; column <= right; ++column) {
        const bool inside = up ? from <= bottom : from >= top;
        if (inside) put(row, column, character(from, column), attribute(from, column));
        else put(row, column, ' ', fill);
      }
    }
  }

 private:
  uint32_t cursorAddress() const { return bda::CursorPositions + 2u * page_; }
  uint32_t cellAddress(int row, int column) const {
    return base_ + static_cast<uint32_t>((row * columns_ + column) * 2);
  }
  uint8_t read(uint32_t linear) const {
    uint8_t v = 0xFF;
    return card_.readVideo(linear, v) ? v : uint8_t{0xFF};
  }

  Card& card_;
  MachineServices& machine_;
  uint8_t page_;
  int columns_ = 80, rows_ = DefaultRows;
  uint32_t base_ = ColourText;
};

void teletype(Card& card, TextPage& page, uint8_t c) {
  int row = page.cursorRow(), column = page.cursorColumn();
  switch (c) {
    case Bell: return;
    case Backspace: column = std::max(0, column - 1); break;
    case CarriageReturn: column = 0; break;
    case LineFeed: ++row; break;
    default:
      if (card.inTextMode()) page.putCharacter(row, column, c);
      if (++column >= page.columns()) {
        column = 0;
        ++row;
      }
  }
  if (row >= page.rows()) {
    // The new bottom line takes the attribute of the cell the cursor was on.
    row = page.rows() - 1;
    if (card.inTextMode()) page.scroll(1, 0, 0, row, page.columns() - 1, page.attribute(row, column));
  }
  page.setCursor(row, column);
}

}  // namespace

bool textConsoleBios(Card& card, MachineServices& machine, BiosRegs& r) {
  const uint8_t active = machine.readMemory(bda::ActivePage);
  switch (r.ah()) {
    case 0x01:  // cursor shape: CH start line, CL end line (not drawn on the rendered screen)
      machine.writeMemory(bda::CursorShape, r.cl());
      machine.writeMemory(bda::CursorShape + 1, r.ch());
      return true;
    case 0x02: TextPage(card, machine, r.bh()).setCursor(r.dh(), r.dl()); return true;
    case 0x03: {
      const TextPage page(card, machine, r.bh());
      r.dx = static_cast<uint16_t>((page.cursorRow() << 8) | page.cursorColumn());
      r.cx =
          static_cast<uint16_t>((machine.readMemory(bda::CursorShape + 1) << 8) | machine.readMemory(bda::CursorShape));
      return true;
    }
    case 0x06:
    case 0x07: {
      if (!card.inTextMode()) return true;
      TextPage page(card, machine, active);
      const int lines = r.al() == 0 ? 0 : (r.ah() == 0x06 ? r.al() : -r.al());
      page.scroll(lines, r.ch(), r.cl(), r.dh(), r.dl(), r.bh());
      return true;
    }
    case 0x08: {
      const TextPage page(card, machine, r.bh());
      const int row = page.cursorRow(), column = page.cursorColumn();
      r.ax = static_cast<uint16_t>((page.attribute(row, column) << 8) | page.character(row, column));
      return true;
    }
    case 0x09:
    case 0x0A: {
      if (!card.inTextMode()) return true;
      TextPage page(card, machine, r.bh());
      const int row = page.cursorRow();
      machine.spend(r.cx);
      for (int i = 0, column = page.cursorColumn(); i < r.cx && column < page.columns(); ++i, ++column) {
        if (r.ah() == 0x09) page.put(row, column, r.al(), r.bl());
        else page.putCharacter(row, column, r.al());
      }
      return true;
    }
    case 0x0E: {
      TextPage page(card, machine, active);
      teletype(card, page, r.al());
      return true;
    }
    default: return false;
  }
}

}  // namespace pcsim::video
