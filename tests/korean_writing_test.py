"""The rules of Korean writing that the language tests hold every text to,
held themselves: each known-bad sentence is caught, by the rule meant for
it, and each well-written one passes.

Usage: korean_writing_test.py
"""
import unittest

from korean_writing import faults

# A sentence and the start of the one fault found in it.
BAD = [
    # The particle's form follows the last sound of the word before it.
    ("상태 0를 돌려줍니다.", "particle in the wrong form"),
    ("141를 읽었습니다.", "particle in the wrong form"),
    ("2을 골랐습니다.", "particle in the wrong form"),
    ("10와 비교합니다.", "particle in the wrong form"),
    ("25은 카드의 수입니다.", "particle in the wrong form"),
    ("\"파일\"가 없습니다.", "particle in the wrong form"),
    ("카드(O 3)을 고르세요.", "particle in the wrong form"),
    # 로 after a vowel or ㄹ, 으로 after any other consonant.
    ("상태 0로 끝났습니다.", "particle in the wrong form"),
    ("3로 나눕니다.", "particle in the wrong form"),
    ("1으로 시작합니다.", "particle in the wrong form"),
    ("2으로 바꿉니다.", "particle in the wrong form"),
    # A value read in more than one way takes no particle.
    ("O 3을 골랐습니다.", "particle glued to a value read in more than one way"),
    ("0x55a0를 가리킵니다.", "particle glued to a value read in more than one way"),
    ("{1}을 열 수 없습니다.", "particle glued to a value read in more than one way"),
    # Never both forms at once.
    ("파일이(가) 없습니다.", "particle in both forms"),
    ("카드를(을) 고르세요.", "particle in both forms"),
    ("줄(으)로 갑니다.", "particle in both forms"),
    # A particle stays with its word.
    ("카드 를 고르세요.", "particle after a space"),
    ("게임 은 끝났습니다.", "particle after a space"),
]

GOOD = [
    "상태 0으로 끝났습니다.",
    "141을 읽었습니다.",
    "2를 골랐습니다.",
    "10과 비교합니다.",
    "1로 시작합니다.",
    "3으로 나눕니다.",
    "\"카드\"를 고르세요.",
    "카드(O 3)를 고르세요.",
    "카드 O 3, 이 줄은 로그의 0이지만 괜찮습니다.",
    "파일을 열 수 없습니다: {1}",
    "이 줄을 쓴 코드",
]


class KoreanWritingTest(unittest.TestCase):
    def test_each_bad_sentence_is_caught_by_its_rule(self):
        for sentence, fault in BAD:
            with self.subTest(sentence=sentence):
                found = faults(sentence)
                self.assertEqual(len(found), 1, found)
                self.assertTrue(found[0].startswith(fault), found)

    def test_well_written_sentences_pass(self):
        for sentence in GOOD:
            with self.subTest(sentence=sentence):
                self.assertEqual(faults(sentence), [])


if __name__ == "__main__":
    unittest.main()
