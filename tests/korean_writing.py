"""How Korean is written around the game: what a Korean textbook would not
print.

A particle whose form follows the sound of the word before it (이/가,
을/를, 은/는, 과/와, 으로/로) takes the form that word's last sound asks for.
After a number that is the number read in Korean, as a status or a count
is ("상태 0으로", "141을"). A card's number ("O 3": 삼 or 쓰리), an
address (0x…a0) and a value a message fills in ({1}) are read in more
than one way, so no such particle is glued to them: the sentence is turned
so that none is needed. After a closing parenthesis or quote the particle
follows the word before the parenthesis or inside the quotes. No particle
is written in both forms, as 이(가); none stands apart from its word after
a space.
"""
import re

# Each particle's form after a consonant, after a vowel, and after ㄹ.
FORMS = {
    "이": "consonant", "을": "consonant", "은": "consonant", "과": "consonant", "으로": "consonant",
    "가": "vowel", "를": "vowel", "는": "vowel", "와": "vowel",
}
VARYING = "으로|이|가|을|를|은|는|과|와|로"
# What ends a particle: anything but a Hangul syllable, so that 이 in
# "0이지만" (the copula) or 로 in "로그" is not taken for one.
PARTICLE_END = r"(?![\uac00-\ud7a3])"
PARTICLE = re.compile(rf"({VARYING}){PARTICLE_END}")
CLOSING_QUOTES = "\"”'’"
BOTH_FORMS = re.compile(r"이\(가\)|가\(이\)|을\(를\)|를\(을\)|은\(는\)|는\(은\)|과\(와\)|와\(과\)|\(으\)로")
# 이 alone is also "this" (이 줄), so it is left out here.
APART = re.compile(rf"(?<=[^\s(\[{{\"'“‘])\s(가|을|를|은|는|과|와|으로|로|의|에|에서|에게|도){PARTICLE_END}"
                   r"(?=[\s.,:;!?)]|$)")
# The last sound of each digit read in Korean: 일, 이, 삼, 사, 오, 육, 칠, 팔, 구.
DIGIT_ENDS = {"1": "rieul", "2": "vowel", "3": "consonant", "4": "vowel", "5": "vowel",
              "6": "consonant", "7": "rieul", "8": "rieul", "9": "vowel"}


def hangul_end(character):
    """How a Hangul syllable ends: "vowel", "rieul" (ㄹ) or "consonant"."""
    final = (ord(character) - 0xAC00) % 28
    return "vowel" if final == 0 else "rieul" if final == 8 else "consonant"


def number_end(digits):
    """How a number ends read in Korean: 영, or its last digit, or 십, 백,
    천 and 만 for its zeros."""
    if not digits.strip("0"):
        return "consonant"
    zeros = len(digits) - len(digits.rstrip("0"))
    return "consonant" if zeros else DIGIT_ENDS[digits[-1]]


def fits(particle, end):
    if particle == "로":
        return end in ("vowel", "rieul")
    if particle == "으로":
        return end == "consonant"
    return FORMS[particle] == ("vowel" if end == "vowel" else "consonant")


def word_end(text, at):
    """How the word that ends just before `at` ends when read, looking
    through closing quotes and parenthesised asides; None where its
    reading varies or it has none."""
    while at > 0 and text[at - 1] in CLOSING_QUOTES:
        at -= 1
    if at > 0 and text[at - 1] == ")":
        depth = 0
        for index in range(at - 1, -1, -1):
            depth += {")": 1, "(": -1}.get(text[index], 0)
            if depth == 0:
                return word_end(text, index)
        return None
    if at > 0 and "\uac00" <= text[at - 1] <= "\ud7a3":
        return hangul_end(text[at - 1])
    digits = re.search(r"(0x[0-9a-fA-F]*|[OX] )?(\d+)$", text[:at])
    if digits and not digits.group(1):
        return number_end(digits.group(2))
    return None


def faults(text):
    """Each fault in `text`, as a short description with its place."""
    found = []
    for match in PARTICLE.finditer(text):
        before = text[:match.start()]
        # A quote after a space or at the start opens what follows it.
        closing_quote = len(before) > 1 and before[-1] in CLOSING_QUOTES and not before[-2].isspace()
        if not before or not (before[-1].isdigit() or before[-1] in ")}" or closing_quote or
                              re.search(r"0x[0-9a-fA-F]+$", before)):
            continue
        end = word_end(text, match.start())
        if end is None:
            found.append(f"particle glued to a value read in more than one way: {excerpt(text, match)}")
        elif not fits(match.group(1), end):
            found.append(f"particle in the wrong form: {excerpt(text, match)}")
    found += [f"particle in both forms: {excerpt(text, match)}" for match in BOTH_FORMS.finditer(text)]
    found += [f"particle after a space: {excerpt(text, match)}" for match in APART.finditer(text)]
    return found


def excerpt(text, match):
    return repr(text[max(0, match.start() - 16):match.end() + 4])
