// What DOSBox-X boots for one run: its configuration and drive C, whose
// batch file runs the program between markers on DOSBox-X's console and
// turns the errorlevel into text there.
//
// DOSBox-X's ANSI console driver is off: this build crashes now and then
// ("unreachable" in device_CON::Write) on the escape sequence with which
// its shell clears the screen at the start, about one boot in four with 40
// in parallel, never in 120 boots without the driver. DOS programs print
// through the console all the same.
//
// The console (onStdout) carries what DOS programs print, and also what
// goes to NUL, without a mark on the screen: "echo MARK>NUL" tells the
// harness where the program starts and ends. This DOSBox-X does not
// expand %ERRORLEVEL%, so a ladder of "if errorlevel N" lines finds the
// exit code: "if errorlevel N" holds for every code of N or more, so the
// last line that holds names it.
"use strict";

const Marker = {
  start: "@@RUN-DOSBOX-X START",
  end: "@@RUN-DOSBOX-X END",
  exit: "@@RUN-DOSBOX-X EXIT",  // followed by the exit code
};

// Keeps the screen as the program left it, without a word on it, until a
// space comes; other keys it ignores. It hides the text cursor first, so
// that its blinking does not keep the screen changing:
//         mov ah, 1 / mov cx, 2000h / int 10h
//   hold: xor ah, ah / int 16h / cmp al, 20h / jne hold / mov ax, 4C00h / int 21h
const HoldProgram = Uint8Array.from([
  0xb4, 0x01, 0xb9, 0x00, 0x20, 0xcd, 0x10, 0x30, 0xe4, 0xcd, 0x16, 0x3c, 0x20, 0x75, 0xf8, 0xb8, 0x00, 0x4c, 0xcd, 0x21,
]);

const FloppyName = "FLOPPY.IMG";

// Processors with a 20-bit address bus get the memory of an XT: 640 KB
// below the adapters' windows, no extended memory to manage.
const XtProcessors = new Set(["8086", "8086_prefetch", "80186", "80186_prefetch"]);

function configuration({ machine, cputype, cycles }) {
  const xt = XtProcessors.has(cputype);
  return `[sdl]
fullscreen=false
[dosbox]
machine=${machine}
memsize=${xt ? 1 : 16}
fastbioslogo=true
startbanner=false
[render]
frameskip=0
aspect=false
[cpu]
core=normal
cputype=${cputype}
cycles=fixed ${cycles}
[speaker]
pcspeaker=false
tandy=off
disney=false
[sblaster]
sbtype=none
[gus]
gus=false
[midi]
mpu401=none
[serial]
serial1=disabled
serial2=disabled
[dos]
ansi.sys=false
xms=${xt ? "false" : "true"}
ems=false
umb=${xt ? "false" : "true"}
[autoexec]
@echo off
mount -q c .
c:
RUN.BAT
`;
}

// `fromFloppy`: the program is on the floppy image FLOPPY.IMG of drive C,
// mounted as drive A, which is the current drive while it runs; a batch
// file is CALLed, so that it comes back to this one.
function batchFile({ programName, tail, holdAfterExit, fromFloppy = false }) {
  const command = `${programName}${tail ? " " + tail : ""}`;
  const lines = ["@echo off"];
  if (fromFloppy) lines.push(`imgmount a ${FloppyName} -t floppy`, "a:");
  lines.push(`echo ${Marker.start}>NUL`, programName.endsWith(".BAT") ? `call ${command}` : command,
             `echo ${Marker.end}>NUL`);
  if (fromFloppy) lines.push("c:");
  lines.push("set EL=0");
  for (let n = 1; n <= 255; ++n) lines.push(`if errorlevel ${n} set EL=${n}`);
  lines.push(`echo ${Marker.exit} %EL%>NUL`);
  if (holdAfterExit) lines.push("HOLD.COM");
  return new TextEncoder().encode(lines.map((line) => line + "\r\n").join(""));
}

// The files of drive C: the program under a short DOS name, the batch
// file and, for a look at the screen after the end, HOLD.COM.
function driveC({ program, extension, tail, holdAfterExit }) {
  const programName = `PROG.${extension}`;
  const files = [
    { path: programName, contents: program },
    { path: "RUN.BAT", contents: batchFile({ programName, tail, holdAfterExit }) },
  ];
  if (holdAfterExit) files.push({ path: "HOLD.COM", contents: HoldProgram });
  return files;
}

// Drive C for a program on a floppy: the image, the batch file and, for a
// look at the screen after the end, HOLD.COM.
function driveCWithFloppy({ floppy, programName, tail, holdAfterExit }) {
  const files = [
    { path: FloppyName, contents: floppy },
    { path: "RUN.BAT", contents: batchFile({ programName, tail, holdAfterExit, fromFloppy: true }) },
  ];
  if (holdAfterExit) files.push({ path: "HOLD.COM", contents: HoldProgram });
  return files;
}

module.exports = { Marker, configuration, driveC, driveCWithFloppy };
