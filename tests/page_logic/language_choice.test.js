"use strict";

// The language a page opens in, from its address and the browser's
// preferred languages.
const test = require("node:test");
const assert = require("node:assert/strict");
const {load} = require("./page_scripts.js");

const LanguageChoice = load("trace/page/LanguageChoice.js");

test("the address decides, then the first preferred language the page has, then English", () => {
  const cases = [
    ["", ["ko-KR", "en-US"], "ko"],
    ["", ["en-US", "ko-KR"], "en"],
    ["", ["fr-FR", "ko-KR"], "ko"],
    ["", ["fr-FR", "de"], "en"],
    ["", [], "en"],
    ["", ["KO"], "ko"],
    ["", ["ko_KR"], "en"],
    ["#lang=en", ["ko-KR"], "en"],
    ["#lang=ko", ["en-US"], "ko"],
    ["#seed=5&lang=ko&line=3", ["en"], "ko"],
    ["#lang=fr", ["ko-KR"], "ko"],
    ["#lang=fr", ["fr-FR"], "en"],
    ["#lang=KO", ["en"], "en"],
    ["#lang=", ["ko"], "ko"],
    ["#line=3", ["ko"], "ko"],
  ];
  for (const [hash, preferred, expected] of cases) {
    assert.equal(LanguageChoice.chosen(hash, preferred), expected, `${hash} ${preferred}`);
  }
});

test("an address names a language only when it is one of the page's", () => {
  const cases = [
    ["#lang=ko", "ko"],
    ["#lang=en&lang=ko", "en"],
    ["#lang=%6Bo", "ko"],
    ["", null],
    ["#", null],
    ["#lang=fr", null],
    ["#lang=ko-KR", null],
    ["#language=ko", null],
  ];
  for (const [hash, expected] of cases) {
    assert.equal(LanguageChoice.fromAddress(hash), expected, hash);
  }
});
