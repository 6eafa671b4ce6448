; The one ViewerState record, with its initial values; every field not
; named here starts at zero. It ends the image: its buffers are the image's
; last bytes.
viewerState:
        istruc ViewerState
          at ViewerState.adapter,       dw AdapterNone
          at ViewerState.holdSeconds,   dw -1
          at ViewerState.currentBank,   dw 0xFFFF
        iend
