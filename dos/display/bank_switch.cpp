#include "display/bank_switch.h"

#include "display/super_vga_registers.h"
#include "display/vga_registers.h"
#include "platform/bios_services.h"
#include "platform/cpu.h"
#include "platform/interrupt_call.h"
#include "platform/ports.h"
#include "viewer/state.h"

namespace viewer {
namespace {

uint8_t inBothNibbles(uint8_t bank) { return static_cast<uint8_t>((bank & BankNibble) * BothNibbles); }

// ATI and Trident read a register back and change part of it: no
// interrupt may come in between.
void selectAtiBank(uint8_t bank) {
  const uint16_t port = viewerState.atiExtendedPort;
  disableInterrupts();
  portOut8(port, AtiBankRegister);
  const uint8_t old = portIn8(static_cast<uint16_t>(port + 1));
  portOutIndexed(port, AtiBankRegister, static_cast<uint8_t>((old & AtiBankKeep) | (bank << AtiBankShift)));
  enableInterrupts();
}

void selectTridentBank(uint8_t bank) {
  disableInterrupts();
  portOut8(GraphicsIndexPort, GraphicsMiscRegister);
  const uint8_t old = portIn8(GraphicsIndexPort + 1);
  portOutIndexed(GraphicsIndexPort, GraphicsMiscRegister, old | TridentMemoryMap64K);
  portOut8(SequencerIndexPort, TridentVersionRegister);
  portIn8(SequencerDataPort);  // selects the new-mode registers
  portOutIndexed(SequencerIndexPort, TridentBankRegister, bank ^ TridentBankInvert);
  enableInterrupts();
}

// The window position goes through the BIOS's window function when it
// names one, else through INT 10h; both take the same registers.
void selectVesaBank(uint8_t bank) {
  Registers registers = registersForCall();
  registers.ax = VbeWindowControl;
  registers.bx = VbeWindowASet;
  registers.dx = static_cast<uint16_t>(bank << viewerState.vesaGranularityShift);
  if (viewerState.vesaWindowFunction.segment != 0)
    farCall(viewerState.vesaWindowFunction, registers);
  else
    interruptCall(VideoBiosVector, registers);
}

}  // namespace

void selectBank(uint8_t bank) {
  ViewerState& state = viewerState;
  if (bank == state.currentBank) return;
  state.currentBank = bank;
  switch (state.adapter) {
    case AdapterParadise:
      portOutIndexed(GraphicsIndexPort, ParadiseLockRegister, ParadiseUnlock);
      portOutIndexed(GraphicsIndexPort, ParadiseBankARegister, static_cast<uint8_t>(bank << ParadiseBankShift));
      break;
    case AdapterAti:
      selectAtiBank(bank);
      break;
    case AdapterTrident:
      selectTridentBank(bank);
      break;
    case AdapterTseng:
      portOut8(HerculesCompatibilityPort, TsengKeyFirst);
      portOut8(ColourModeControlPort, TsengKeySecond);
      portOut8(TsengSegmentSelectPort, inBothNibbles(bank));
      break;
    case AdapterOak:
      portOutIndexed(OakIndexPort, OakBankRegister, inBothNibbles(bank));
      break;
    case AdapterVesa:
      selectVesaBank(bank);
      break;
    default:
      break;
  }
}

}  // namespace viewer
