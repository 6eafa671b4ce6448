#include "viewer/parse_switches.h"

#include "platform/cpu.h"
#include "platform/dos_services.h"
#include "platform/far_memory.h"
#include "viewer/exit_codes.h"
#include "viewer/messages.h"
#include "viewer/switch_table.h"

namespace viewer {

void parseSwitches() {
  const uint16_t prefix = programSegmentPrefix();
  uint8_t length = farRead8(prefix, CommandTailLengthOffset);
  // The tail area of the prefix holds at most 127 characters; a larger
  // length byte cannot be right, and the scan must not run past the copy.
  if (length > CommandTailCapacity) length = CommandTailCapacity;

  char text[CommandTailCapacity + 1];
  farCopy({nearOffset(text), codeSegment()}, {CommandTailTextOffset, prefix}, length);
  text[length] = CommandTailEnd;

  switch (applySwitches(text, length, pictureHeader.bitsPerPixel, viewerState)) {
    case SwitchOutcome::Continue:
      return;
    case SwitchOutcome::ShowHelp:
      printText(HelpText);
      [[fallthrough]];
    case SwitchOutcome::ShowVersion:
      printText(VersionMessage);
      exitProgram(ExitAfterText);
  }
}

}  // namespace viewer
