"use strict";

// Which language a page opens in: the address's (lang=ko, lang=en), else
// the first of the browser's preferred languages that is one of the two,
// else English.
const LanguageChoice = (function () {
  const languages = ["ko", "en"];

  // The language an address's hash ("#…", or "" for none) asks for, or
  // null.
  function fromAddress(hash) {
    const asked = new URLSearchParams(hash.slice(1)).get("lang");
    return languages.includes(asked) ? asked : null;
  }

  // The first of `preferred` (tags such as "ko-KR") that the page has.
  function fromBrowser(preferred) {
    for (const tag of preferred) {
      const primary = String(tag).toLowerCase().split("-")[0];
      if (languages.includes(primary)) {
        return primary;
      }
    }
    return "en";
  }

  function chosen(hash, preferred) {
    return fromAddress(hash) || fromBrowser(preferred);
  }

  return {languages, fromAddress, chosen};
}());
