; Ends by returning to the zero word DOS leaves on a .COM program's stack.
        org     100h
        ret
