"""README.md and README.ko.md tell the same commands: every command block of
one stands in the other, comments aside, since a comment is in the
README's own language; and each README links to the other in its first
lines.

Usage: readme_test.py SOURCE_ROOT
"""
import os
import re
import sys
import unittest

ROOT = sys.argv[1] if len(sys.argv) > 1 else "."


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


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
