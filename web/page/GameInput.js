"use strict";

// What the player has typed for one game, given to the game a line at a
// time as a terminal gives it: a read takes what is left of the line
// begun, or the next whole line, which is then echoed after the last line
// the game had written. Once the input has ended, a read with nothing
// left is empty: the end of the file.
const GameInput = (function () {
  const encoder = new TextEncoder();

  function create() {
    let pending = new Uint8Array(0);
    let lines = [];
    let linesRead = 0;
    const input = {
      typed: "",
      ended: false,
      // {line, t}: each line read, with the line of the output it follows.
      echoes: [],

      type(text) {
        input.typed += text;
        lines = lines.concat(text.match(/[^\n]*\n|[^\n]+/g) || []);
      },

      end() {
        input.ended = true;
      },

      // Whether a read would be answered now.
      canRead() {
        return pending.length > 0 || linesRead < lines.length || input.ended;
      },

      // At most `room` bytes, or null while nothing may be read yet;
      // `outputLine` is the line the game's output has reached.
      read(room, outputLine) {
        if (pending.length === 0 && linesRead < lines.length) {
          const line = lines[linesRead];
          linesRead += 1;
          input.echoes.push({line: outputLine, t: line.replace(/\n$/, "")});
          pending = encoder.encode(line);
        }
        if (!input.canRead()) {
          return null;
        }
        const bytes = pending.subarray(0, room);
        pending = pending.subarray(bytes.length);
        return bytes;
      },
    };
    return input;
  }

  return {create};
}());
