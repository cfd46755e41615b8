// The game's standard streams in a page. What the game writes goes to the
// page byte for byte, CP949 as it is; a read of standard input waits,
// without blocking the page, until the page hands over a line or the end
// of the input. The page supplies Module.gameOutput(fd, bytes) and
// Module.gameInput(room, deliver), which calls deliver(bytes) once, with at
// most `room` bytes and none at the end of the input.
mergeInto(LibraryManager.library, {
  fd_write: function (fd, iov, iovcnt, pnum) {
    let written = 0;
    for (let i = 0; i < iovcnt; i++) {
      const base = HEAPU32[(iov >> 2) + 2 * i];
      const length = HEAPU32[(iov >> 2) + 2 * i + 1];
      Module.gameOutput(fd, HEAPU8.slice(base, base + length));
      written += length;
    }
    HEAPU32[pnum >> 2] = written;
    return 0;
  },

  fd_read__deps: ["$Asyncify"],
  fd_read: function (fd, iov, iovcnt, pnum) {
    let room = 0;
    for (let i = 0; i < iovcnt; i++) {
      room += HEAPU32[(iov >> 2) + 2 * i + 1];
    }
    return Asyncify.handleSleep((wakeUp) => {
      Module.gameInput(room, (bytes) => {
        let read = 0;
        for (let i = 0; i < iovcnt && read < bytes.length; i++) {
          const base = HEAPU32[(iov >> 2) + 2 * i];
          const length = HEAPU32[(iov >> 2) + 2 * i + 1];
          const part = bytes.subarray(read, read + length);
          HEAPU8.set(part, base);
          read += part.length;
        }
        HEAPU32[pnum >> 2] = read;
        wakeUp(0);
      });
    });
  },
});
