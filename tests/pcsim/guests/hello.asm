; Prints with both DOS print calls and exits with code 42.
%include "dos.inc"
        org     100h
        print   text
        putc    '!'
        exit    42
text:   db      "Hello, DOS", 13, 10, "$"
