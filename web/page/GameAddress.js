"use strict";

// The game's page's address: #seed=…&input=…&end&line=… names a game
// (its seed), what was typed in it so far, whether its input has ended,
// and the line shown.
const GameAddress = (function () {
  const largestSeed = 18446744073709551615n;

  // A seed as the program takes it: decimal digits only, leading zeros
  // too, at most 2^64 - 1; anything else, blanks included, it refuses. The
  // seed dealt is the number, written plainly; null where there is none.
  function seedOf(text) {
    return text !== null && /^[0-9]+$/.test(text) && BigInt(text) <= largestSeed ?
      String(BigInt(text)) : null;
  }

  // Whether the address's parts (URLSearchParams) ask for the game of
  // `seed` with `input` (a GameInput) as it stands.
  function asksFor(parts, seed, input) {
    return parts.get("seed") === seed && (parts.get("input") ?? "") === input.typed &&
      parts.has("end") === input.ended;
  }

  return {seedOf, asksFor};
}());
