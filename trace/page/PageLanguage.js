"use strict";

// The page's words in Korean or English. The language is the one
// LanguageChoice finds in the address and the browser's preferences; the
// switch in the header changes it on the spot and in the address. Markup
// keeps its English as written and its Korean in data-ko (data-ko-tip,
// data-ko-label for the tip and the accessible name); scripts ask for words
// with say(english, korean).
const pageLanguage = (function () {
  const languages = LanguageChoice.languages;
  const listeners = [];

  let current = LanguageChoice.chosen(window.location.hash,
    navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""]);

  function say(english, korean) {
    return current === "ko" ? korean : english;
  }

  const kinds = [
    {korean: "ko", english: "en", read: (e) => e.innerHTML, write: (e, t) => { e.innerHTML = t; }},
    {korean: "koTip", english: "enTip", read: (e) => e.dataset.tip,
      write: (e, t) => { e.dataset.tip = t; }},
    {korean: "koLabel", english: "enLabel", read: (e) => e.getAttribute("aria-label"),
      write: (e, t) => e.setAttribute("aria-label", t)},
    {korean: "koPlaceholder", english: "enPlaceholder", read: (e) => e.placeholder,
      write: (e, t) => { e.placeholder = t; }}
  ];

  function translateMarkup() {
    for (const kind of kinds) {
      const attribute = `data-${kind.korean.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`)}`;
      for (const element of document.querySelectorAll(`[${attribute}]`)) {
        // Each element keeps its English beside its Korean, so that
        // switching back needs nothing from elsewhere.
        if (!(kind.english in element.dataset)) {
          element.dataset[kind.english] = kind.read(element);
        }
        kind.write(element, say(element.dataset[kind.english], element.dataset[kind.korean]));
      }
    }
  }

  // The heading and the window's title; the Korean title names the file the
  // page was made from as the English one does.
  function translateTitle() {
    const heading = document.querySelector("h1");
    const koreanTitle = document.querySelector('meta[name="title-ko"]');
    if (!heading || !koreanTitle) {
      return;
    }
    if (!("en" in heading.dataset)) {
      heading.dataset.en = heading.textContent;
    }
    heading.textContent = say(heading.dataset.en, koreanTitle.content);
    document.title = heading.textContent;
  }

  function showSwitch() {
    for (const button of document.querySelectorAll("[data-language]")) {
      button.setAttribute("aria-pressed", String(button.dataset.language === current));
    }
  }

  function keepInAddress() {
    const parts = new URLSearchParams(window.location.hash.slice(1));
    if (parts.get("lang") === current) {
      return;
    }
    parts.set("lang", current);
    window.history.replaceState(null, "", `#${parts}`);
  }

  function apply() {
    document.documentElement.lang = current;
    translateMarkup();
    translateTitle();
    showSwitch();
  }

  // A language chosen on the page is kept in the address; one the address
  // names is there already.
  function use(language, fromAddress = false) {
    if (!languages.includes(language)) {
      return;
    }
    const changed = language !== current;
    current = language;
    if (!fromAddress) {
      keepInAddress();
    }
    if (changed) {
      apply();
      listeners.forEach((listener) => listener());
    }
  }

  // A page whose Korean cannot be drawn says so, instead of showing boxes:
  // a Korean syllable is as narrow as a letter no font has only when it is
  // drawn as the fallback box.
  function koreanIsDrawn() {
    const context = document.createElement("canvas").getContext("2d");
    if (!context) {
      return true;
    }
    const family = window.getComputedStyle(document.body).fontFamily;
    context.font = `16px ${family}`;
    const hangul = context.measureText("한국어").width;
    const unknown = context.measureText("\u{10FFFD}\u{10FFFD}\u{10FFFD}").width;
    return Math.abs(hangul - unknown) > 0.5;
  }

  function warnWithoutKoreanFont() {
    const warning = document.getElementById("no-korean-font");
    if (warning) {
      warning.hidden = koreanIsDrawn();
    }
  }

  document.addEventListener("click", (event) => {
    const button = event.target.closest("[data-language]");
    if (button) {
      use(button.dataset.language);
    }
  });
  window.addEventListener("hashchange", () => {
    const asked = LanguageChoice.fromAddress(window.location.hash);
    if (asked) {
      use(asked, true);
    }
  });
  apply();
  warnWithoutKoreanFont();

  return {
    say,
    get current() {
      return current;
    },
    // Called after each change of language, for what scripts have written.
    onChange(listener) {
      listeners.push(listener);
    }
  };
}());
