"""README.md and README.ko.md tell the same commands: every command block of
one stands in the other, comments aside, since a comment is in the
README's own language; each README links to the other in its first
lines; the Korean README has every section the English one has for users,
in the same order, each with as many command blocks; and it is written as
a Korean writes.

Usage: readme_test.py SOURCE_ROOT
"""
import os
import re
import sys
import unittest

from korean_writing import faults

ROOT = sys.argv[1] if len(sys.argv) > 1 else "."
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


class Readmes(unittest.TestCase):
    def test_every_command_block_stands_in_both(self):
        english = command_blocks(read("README.md"))
        korean = command_blocks(read("README.ko.md"))
        self.assertGreater(len(english), 5)
        self.assertEqual([block for block in english if block not in korean], [],
                         "in README.md only")
        self.assertEqual([block for block in korean if block not in english], [],
                         "in README.ko.md only")

    def test_each_links_to_the_other_at_the_top(self):
        for name, other in (("README.md", "README.ko.md"), ("README.ko.md", "README.md")):
            with self.subTest(readme=name):
                top = "\n".join(read(name).splitlines()[:5])
                self.assertIn(f"]({other})", top)

    def test_the_korean_readme_has_each_users_section(self):
        english = [(level, blocks) for title, level, blocks in sections(read("README.md"))
                   if title not in DEVELOPERS_ONLY]
        korean = [(level, blocks) for _, level, blocks in sections(read("README.ko.md"))]
        self.assertEqual(korean, english)

    def test_the_korean_is_written_as_a_korean_writes_it(self):
        prose = re.sub(r"^```.*?^```", "", read("README.ko.md"), flags=re.S | re.M)
        for paragraph in re.split(r"\n\s*\n", prose):
            # As it reads: its lines joined and without bold marks.
            text = re.sub(r"\s*\n\s*", " ", paragraph).replace("**", "")
            with self.subTest(paragraph=text[:60]):
                self.assertEqual(faults(text), [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
