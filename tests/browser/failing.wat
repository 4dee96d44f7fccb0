;; A module that breaks down in the middle of a dialogue: it asks, reads one
;; line and then traps, as a fault of the host or of the module itself
;; would. The page must say so and be ready for a new run
;; (page_suite.js builds it with wasm-as and Asyncify).
(module
  (import "wasi_snapshot_preview1" "fd_write" (func $fd_write (param i32 i32 i32 i32) (result i32)))
  (import "wasi_snapshot_preview1" "fd_read" (func $fd_read (param i32 i32 i32 i32) (result i32)))
  (memory (export "memory") 1)
  (data (i32.const 64) "Enter the X coordinate of point A \0d\0a")
  (func (export "_start")
    ;; One iovec at 0 for the prompt, one at 16 for the line read into 128.
    (i32.store (i32.const 0) (i32.const 64))
    (i32.store (i32.const 4) (i32.const 36))
    (drop (call $fd_write (i32.const 1) (i32.const 0) (i32.const 1) (i32.const 8)))
    (i32.store (i32.const 16) (i32.const 128))
    (i32.store (i32.const 20) (i32.const 128))
    (drop (call $fd_read (i32.const 0) (i32.const 16) (i32.const 1) (i32.const 24)))
    (unreachable)))
