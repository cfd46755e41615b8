"""The words around the game in Korean and English: the Korean catalog holds
every message of the sources, each with the values its English text has;
both programs speak Korean where the locale asks for it, in the locale's
character set, and English byte for byte in the C locale; the trace is the
same in every language.

Usage: language_test.py CARDGAME CARDGAME_TRACE SOURCE_ROOT XGETTEXT_OPTION... -- SOURCE... [-- TEST...]
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from korean_writing import faults

GAME, TRACE, ROOT = sys.argv[1:4]
_rest = sys.argv[4:]
_first_end = _rest.index("--")
XGETTEXT_OPTIONS = _rest[:_first_end]
_rest = _rest[_first_end + 1:]
_second_end = _rest.index("--") if "--" in _rest else len(_rest)
SOURCES = _rest[:_second_end]
TEST_ARGUMENTS = _rest[_second_end + 1:]
CATALOG = os.path.join(ROOT, "po", "ko.po")
MISSING = "SKIPPED, NOT AVAILABLE HERE: "
# Where the test command wants test files, so that it can see none is left.
TEMPORARY_FOLDERS = os.environ.get("TEST_TMPDIR") or None

HANGUL = re.compile("[\uac00-\ud7a3]")


def run(command, env, stdin=b"", stdout=subprocess.PIPE):
    base = {key: value for key, value in os.environ.items()
            if key not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANG")}
    return subprocess.run(command, input=stdin, stdout=stdout, stderr=subprocess.PIPE,
                          env={**base, **env}, check=False, timeout=300)


def catalog_entries(text):
    """The catalog's messages, each as (English, Korean), header left out."""
    entries = []
    for block in text.split("\n\n"):
        parts = {}
        key = None
        for line in block.splitlines():
            found = re.match(r'(msgid|msgstr) (".*")$', line)
            if found:
                key = found.group(1)
                parts[key] = found.group(2)[1:-1]
            elif line.startswith('"') and key:
                parts[key] += line[1:-1]
        if parts.get("msgid"):
            entries.append((parts["msgid"], parts.get("msgstr", "")))
    return entries


class Catalog(unittest.TestCase):
    """po/ko.po against the messages the sources mark for translation."""

    def test_every_message_of_the_sources_is_translated(self):
        if shutil.which("xgettext") is None or shutil.which("msgcmp") is None:
            self.skipTest(MISSING + "xgettext and msgcmp (Debian's gettext)")
        with tempfile.TemporaryDirectory(prefix="catalog-", dir=TEMPORARY_FOLDERS) as folder:
            template = os.path.join(folder, "cardgame.pot")
            subprocess.run(["xgettext", *XGETTEXT_OPTIONS, "-o", template, *SOURCES], cwd=ROOT,
                           check=True, timeout=300)
            compared = subprocess.run(["msgcmp", CATALOG, template], capture_output=True,
                                      text=True, check=False, timeout=300)
            self.assertEqual(compared.returncode, 0, compared.stderr)
            # A message the sources no longer have is a translation nobody reads.
            wanted = {english for english, _ in catalog_entries(open(template).read())}
            kept = {english for english, _ in catalog_entries(open(CATALOG).read())}
            self.assertEqual(kept - wanted, set())

    def test_no_message_is_fuzzy_or_empty(self):
        if shutil.which("msgfmt") is None:
            self.skipTest(MISSING + "msgfmt (Debian's gettext)")
        checked = subprocess.run(["msgfmt", "--check", "--statistics", "-o", os.devnull, CATALOG],
                                 capture_output=True, text=True, check=False, timeout=300)
        self.assertEqual(checked.returncode, 0, checked.stderr)
        self.assertRegex(checked.stderr.strip(), r"^\d+ translated messages\.$")

    def test_each_translation_keeps_the_values_and_is_korean(self):
        for english, korean in catalog_entries(open(CATALOG, encoding="utf-8").read()):
            with self.subTest(english=english):
                self.assertEqual(sorted(set(re.findall(r"\{\d\}", english))),
                                 sorted(set(re.findall(r"\{\d\}", korean))))
                self.assertRegex(korean, HANGUL)

    def test_the_korean_is_written_as_a_korean_writes_it(self):
        for english, korean in catalog_entries(open(CATALOG, encoding="utf-8").read()):
            with self.subTest(english=english):
                self.assertEqual(faults(korean.replace("\\n", " ")), [])

    def test_the_korean_manual_pages_are_written_as_a_korean_writes_them(self):
        for page in ("cardgame.6", "cardgame-trace.1"):
            with open(os.path.join(ROOT, "doc", "ko", page), encoding="utf-8") as source:
                # The text as man shows it: fonts and escaped hyphens undone.
                text = re.sub(r"\\f[BIRP]|\\&", "", source.read()).replace("\\-", "-")
            for number, line in enumerate(text.splitlines(), 1):
                with self.subTest(page=page, line=number):
                    self.assertEqual(faults(line), [])


def korean_locale(folder, charset):
    """A Korean locale built into `folder`, for a machine that has none
    installed; its name, or nothing where localedef or the Korean locale's
    source is missing."""
    if shutil.which("localedef") is None or not os.path.exists("/usr/share/i18n/locales/ko_KR"):
        return None
    name = "ko_KR." + charset
    built = subprocess.run(["localedef", "-i", "ko_KR", "-f", charset, os.path.join(folder, name)],
                           capture_output=True, check=False, timeout=300)
    # localedef warns, with status 1, of what a charmap leaves out.
    return name if os.path.isdir(os.path.join(folder, name)) and built.returncode <= 1 else None


def without_addresses(trace):
    """The trace with each pointer named by the order it first appears in:
    where the cards are in memory differs from run to run."""
    names = {}
    return re.sub(rb"0x[0-9a-f]+", lambda found: b"p%d" % names.setdefault(found.group(0), len(names)),
                  trace)


def broken_trace():
    trace = run([GAME, "--seed", "5"], {"LANG": "C"}, b"1 6\n").stdout
    return trace.replace(b"card push to stack success\n", b"", 1)


class Languages(unittest.TestCase):
    """Each program as a user meets it, in Korean and in English."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="languages-", dir=TEMPORARY_FOLDERS)
        # Removed even when what follows fails, as tearDownClass would not be.
        cls.addClassCleanup(shutil.rmtree, cls.folder, ignore_errors=True)
        cls.broken = os.path.join(cls.folder, "broken.txt")
        with open(cls.broken, "wb") as file:
            file.write(broken_trace())
        cls.locales = {charset: korean_locale(cls.folder, charset) for charset in ("UTF-8", "EUC-KR")}

    def korean_environments(self):
        """LANGUAGE, read in any locale but C, and a Korean locale."""
        environments = {"LANGUAGE=ko": {"LANGUAGE": "ko", "LANG": "C.UTF-8"}}
        if self.locales["UTF-8"]:
            environments["LANG=ko_KR.UTF-8"] = {"LANG": self.locales["UTF-8"],
                                                "LOCPATH": self.folder}
        return environments

    def the_runs(self, env):
        """What a user sees of each program: (name, status, standard output, standard error)."""
        runs = [("help", run([GAME, "--help"], env)),
                ("usage error", run([GAME, "--seed", "x"], env))]
        with open(os.devnull, "wb") as nowhere:
            runs.append(("input ended", run([GAME, "--seed", "5"], env, b"1\n", nowhere)))
        with open("/dev/full", "wb") as full:
            runs.append(("lost output", run([GAME, "--seed", "5"], env, b"1 6\n", full)))
        runs += [("check", run([TRACE, "check", self.broken], env)),
                 ("text", run([TRACE, "text", self.broken], env)),
                 ("reader's usage", run([TRACE, "check", "--format", "xml"], env)),
                 ("reader's help", run([TRACE, "--help"], env))]
        return runs

    def test_korean_where_the_locale_asks_for_it(self):
        for language, env in self.korean_environments().items():
            for name, result in self.the_runs(env):
                with self.subTest(language=language, run=name):
                    words = (result.stdout if name.endswith("help") else result.stderr)
                    self.assertRegex(words.decode("utf-8"), HANGUL)
                    self.assertEqual(faults(words.decode("utf-8")), [])

    def test_each_category_of_the_locale_in_its_order(self):
        korean = self.locales["UTF-8"]
        if not korean:
            self.skipTest(MISSING + "localedef and the ko_KR locale's source (Debian's locales)")
        cases = {
            # LC_ALL comes before every other variable.
            "LC_ALL=ko, LC_MESSAGES=C, LC_CTYPE=C": ({"LC_ALL": korean, "LC_MESSAGES": "C", "LC_CTYPE": "C"}, True),
            "LC_ALL=C, LC_MESSAGES=ko": ({"LC_ALL": "C", "LC_MESSAGES": korean}, False),
            # The messages' category asks for Korean, whatever the characters'
            # one says; the reader writes UTF-8 in any locale.
            "LC_MESSAGES=ko, LC_CTYPE=C": ({"LC_MESSAGES": korean, "LC_CTYPE": "C"}, True),
            "LC_MESSAGES=C, LANG=ko": ({"LC_MESSAGES": "C", "LANG": korean}, False),
            "LANG=ko": ({"LANG": korean}, True),
        }
        for name, (env, wanted) in cases.items():
            with self.subTest(name):
                usage = run([TRACE, "check", "--format", "xml"], dict(env, LOCPATH=self.folder)).stderr
                self.assertEqual(bool(HANGUL.search(usage.decode("utf-8"))), wanted, usage)

    def test_english_byte_for_byte_in_the_c_locale(self):
        english = {name: result for name, result in self.the_runs({"LANG": "C"})}
        self.assertTrue(english["help"].stdout.startswith(
            b"Usage: cardgame [--seed N] [--encoding cp949|utf-8] [--help] [--version]\n"
            b"Play the opening of a two-player card game"))
        self.assertEqual(english["usage error"].stderr,
                         b"cardgame: invalid seed 'x': give a whole number from 0 to "
                         b"18446744073709551615; Usage: cardgame [--seed N] "
                         b"[--encoding cp949|utf-8] [--help] [--version]\n")
        self.assertEqual(english["input ended"].stderr,
                         b"No choice was entered for player 2 before the end of input; "
                         b"the game cannot be decided.\n")
        self.assertEqual(english["lost output"].stderr,
                         b"The game could not write to standard output: No space left on device\n")
        self.assertRegex(english["check"].stderr,
                         rb"^cardgame-trace: .*broken\.txt: line \d+: expected "
                         rb"\"card push to stack success\", found \"")
        self.assertEqual(english["reader's usage"].stderr,
                         b"usage: cardgame-trace check [--seed N] [--choices P1,P2] [--format table|csv|json] "
                         b"[FILE...] | text [--code] [FILE] | dot|html [FILE] | html ORIGINAL CHANGED | "
                         b"compare ORIGINAL CHANGED | record -o FILE [--input FILE] -- PROGRAM [ARGUMENT...]; "
                         b"invalid format 'xml': give table, "
                         b"csv or json (cardgame-trace --help tells more)\n")
        for name, result in english.items():
            with self.subTest(run=name):
                if result.stdout is not None and name != "text":
                    self.assertNotRegex(result.stdout.decode("utf-8", "replace"), HANGUL)
                self.assertNotRegex(result.stderr.decode("utf-8", "replace"), HANGUL)

    def test_the_code_beside_the_trace_counts_in_the_language(self):
        played = run([GAME, "--seed", "5"], {"LANG": "C"}, b"1 6\n").stdout
        shown = {language: run([TRACE, "text", "--code"], env, played).stdout.decode("utf-8")
                 for language, env in {"C": {"LANG": "C"}, **self.korean_environments()}.items()}
        self.assertIn(", push 7 of 25\n", shown["C"])
        self.assertIn("\n    ran before it, printing nothing: src/CDeck.cpp:", shown["C"])
        self.assertIn("\n    wrote the start of the line: src/CPlayer.cpp:", shown["C"])
        frames = re.compile(r"^    #\d+ \S+ [^,\n]*", re.M)
        for language, text in shown.items():
            with self.subTest(language=language):
                if language != "C":
                    self.assertIn(", 쌓기 25번 중 7번째\n", text)
                    self.assertIn(", 뽑기 6번 중 3번째\n", text)
                    self.assertIn("\n    앞 줄 뒤로 아무것도 출력하지 않고 실행된 문장: src/CDeck.cpp:", text)
                    self.assertIn("\n    이 줄의 앞부분을 출력한 문장: src/CPlayer.cpp:", text)
                # The code's own names and places are the same in every language.
                self.assertEqual(frames.findall(text), frames.findall(shown["C"]))

    def test_the_same_statuses_in_every_language(self):
        statuses = {}
        for language, env in {"C": {"LANG": "C"}, **self.korean_environments()}.items():
            statuses[language] = [(name, result.returncode) for name, result in self.the_runs(env)]
        self.assertEqual(statuses["C"], [("help", 0), ("usage error", 2), ("input ended", 1),
                                         ("lost output", 2), ("check", 1), ("text", 1),
                                         ("reader's usage", 2), ("reader's help", 0)])
        for language, found in statuses.items():
            self.assertEqual(found, statuses["C"], language)

    def test_the_trace_is_the_same_in_every_language(self):
        environments = {"C": {"LANG": "C"}, **self.korean_environments()}
        if self.locales["EUC-KR"]:
            environments["LANG=ko_KR.EUC-KR"] = {"LANG": self.locales["EUC-KR"],
                                                 "LOCPATH": self.folder}
        for extra in ([], ["--encoding", "utf-8"]):
            traces = {language: without_addresses(
                          run([GAME, "--seed", "5", *extra], env, b"1 6\n").stdout)
                      for language, env in environments.items()}
            for language, trace in traces.items():
                with self.subTest(language=language, options=extra):
                    self.assertEqual(trace, traces["C"])

    def test_a_korean_console_gets_its_own_character_set(self):
        if not self.locales["EUC-KR"]:
            self.skipTest(MISSING + "localedef or the ko_KR locale's source (Debian's locales)")
        env = {"LANG": self.locales["EUC-KR"], "LOCPATH": self.folder}
        error = run([GAME, "--seed", "x"], env).stderr
        self.assertRegex(error.decode("cp949"), HANGUL)
        with self.assertRaises(UnicodeDecodeError):
            error.decode("utf-8")
        # The reader writes UTF-8, as its text, pages and JSON are.
        self.assertRegex(run([TRACE, "check", self.broken], env).stderr.decode("utf-8"), HANGUL)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], *TEST_ARGUMENTS])
