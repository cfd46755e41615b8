"""README.md and README.ko.md, and each guide in doc/ and its Korean twin in
doc/ko/, tell the same commands: every command block of one stands in the
other, comments aside, since a comment is in the page's own language; each
links to the other in its first lines; the Korean one has every section the
English one has for users, in the same order, each with as many command
blocks; and it is written as a Korean writes. Both READMEs link to every
guide, and every link in them leads to a file that is there.

Usage: readme_test.py SOURCE_ROOT
"""
import os
import re
import sys
import unittest

from korean_writing import faults

ROOT = sys.argv[1] if len(sys.argv) > 1 else "."
GUIDES = ("playing", "reading-the-trace", "checking-a-class", "stepping-through",
          "changing-the-game", "windows", "developing")
# Each English page and its Korean twin.
PAIRS = [("README.md", "README.ko.md")] + [(f"doc/{guide}.md", f"doc/ko/{guide}.md")
                                           for guide in GUIDES]
# Sections for the program's developers, who read the English.
DEVELOPERS_ONLY = ("Layout", "For developers")


def read(name):
    with open(os.path.join(ROOT, name), encoding="utf-8") as file:
        return file.read()


def command_blocks(text):
    """Each ```sh block, its lines without comments and with single spaces."""
    blocks = []
    for block in re.findall(r"^```sh\n(.*?)^```", text, re.S | re.M):
        lines = [" ".join(re.sub(r"\s+#\s.*$", "", line).split()) for line in block.splitlines()]
        blocks.append("\n".join(line for line in lines if line))
    return blocks


def sections(text):
    """Each section under a heading of level 2 or 3: (its title, its level,
    how many command blocks it holds)."""
    found = []
    for part in re.split(r"^(?=##)", text, flags=re.M)[1:]:
        level, title = re.match(r"(#+) (.*)", part).groups()
        found.append((title, len(level), len(re.findall(r"^```sh$", part, re.M))))
    return found


def links(name):
    """Each link's target in page `name`, as a path from the source root, less
    any #part; addresses of other hosts are left out."""
    found = []
    for target in re.findall(r"\]\(([^)\s]+)\)", read(name)):
        if not re.match(r"[a-z]+:", target):
            path = target.split("#")[0]
            found.append(os.path.normpath(os.path.join(os.path.dirname(name), path)))
    return found


class Readmes(unittest.TestCase):
    def test_every_command_block_stands_in_both(self):
        for english_name, korean_name in PAIRS:
            with self.subTest(page=english_name):
                english = command_blocks(read(english_name))
                korean = command_blocks(read(korean_name))
                self.assertGreater(len(english), 0)
                self.assertEqual([block for block in english if block not in korean], [],
                                 f"in {english_name} only")
                self.assertEqual([block for block in korean if block not in english], [],
                                 f"in {korean_name} only")

    def test_each_links_to_the_other_at_the_top(self):
        for pair in PAIRS:
            for name, other in (pair, pair[::-1]):
                with self.subTest(page=name):
                    top = "\n".join(read(name).splitlines()[:5])
                    self.assertIn(os.path.normpath(other), [
                        os.path.normpath(os.path.join(os.path.dirname(name), target))
                        for target in re.findall(r"\]\(([^)\s]+)\)", top)])

    def test_the_korean_has_each_users_section(self):
        for english_name, korean_name in PAIRS:
            with self.subTest(page=english_name):
                english = [(level, blocks) for title, level, blocks in sections(read(english_name))
                           if title not in DEVELOPERS_ONLY]
                korean = [(level, blocks) for _, level, blocks in sections(read(korean_name))]
                self.assertEqual(korean, english)

    def test_the_readmes_lead_to_every_guide(self):
        for name, folder in (("README.md", "doc"), ("README.ko.md", "doc/ko")):
            with self.subTest(page=name):
                self.assertEqual([guide for guide in GUIDES if f"{folder}/{guide}.md" not in links(name)], [])

    def test_every_link_leads_to_a_file_that_is_there(self):
        for name in (page for pair in PAIRS for page in pair):
            with self.subTest(page=name):
                self.assertEqual([path for path in links(name)
                                  if not os.path.exists(os.path.join(ROOT, path))], [])

    def test_the_korean_is_written_as_a_korean_writes_it(self):
        for _, name in PAIRS:
            prose = re.sub(r"^```.*?^```", "", read(name), flags=re.S | re.M)
            for paragraph in re.split(r"\n\s*\n", prose):
                # As it reads: its lines joined and without bold marks.
                text = re.sub(r"\s*\n\s*", " ", paragraph).replace("**", "")
                with self.subTest(page=name, paragraph=text[:60]):
                    self.assertEqual(faults(text), [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
