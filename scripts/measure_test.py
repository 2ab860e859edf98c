#!/usr/bin/python3
"""Tests of measure.py's text handling: /usr/bin/python3 -m unittest scripts/measure_test.py"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure  # noqa: E402


class ToCp437(unittest.TestCase):
    def test_best_fit(self):
        cases = [
            ("casa", b"casa"),
            ("¿Qué?", b"\xa8Qu\x82?"),
            ("Ávila", b"Avila"),         # code page 437 has no capital A with acute
            ("“hola” – adiós…", b'"hola" - adi\xa2s...'),
            ("€", b"?"),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(measure.to_cp437(text), expected)


class Tokens(unittest.TestCase):
    def test_one_tokenisation(self):
        cases = [
            ("Don't stop!", ["don't", "stop", "!"]),
            ("Tom's car, 2.30.", ["tom's", "car", ",", "2", ".", "30", "."]),
            ("I'm fed up.", ["i'm", "fed", "up", "."]),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(measure.tokens(text), expected)


class Marks(unittest.TestCase):
    def test_plain_text_for_scoring(self):
        self.assertEqual(measure.lor_plain("the [perro] eats"), "the perro eats")
        self.assertEqual(measure.peer_plain("The *perro eats #comer and @x."),
                         "The perro eats comer and x.")
        self.assertEqual(measure.first_alternatives("he/she/it/you is/are in/at/on it"),
                         "he is in it")

    def test_untranslated_words(self):
        marked, words = measure.untranslated_lor(["[Ni] Tom [ni] Mary", "[2:30.] now"])
        self.assertEqual(marked, 4)
        self.assertEqual(words["ni"], 2)
        marked, words = measure.untranslated_peer(["The *perro eats #comer", "3*4 *Vos"])
        self.assertEqual(marked, 2)  # "#" is no unknown word, nor a product
        self.assertEqual(sorted(words), ["perro", "vos"])


class ParseTestOutput(unittest.TestCase):
    def test_items_with_several_sentences_and_wrapped_lines(self):
        target = ("I am fed up!  \r\n¡Estoy harto!\r\n#0\r\n\r\n"
                  "I am well.  \r\nAnd you?  \r\nEstoy bien. ¿Y tú?\r\n#1\r\n\r\n"
                  "a long translation that the output wrapped at about sixty\r\n"
                  "columns.  \r\nUna frase larga.\r\n#2\r\n\r\n")
        self.assertEqual(measure.parse_test_output(target, 3),
                         ["I am fed up!", "I am well. And you?",
                          "a long translation that the output wrapped at about sixty columns."])

    def test_a_missing_item_stays_empty(self):
        target = "Hello.  \r\nHola.\r\n#1\r\n\r\n"
        self.assertEqual(measure.parse_test_output(target, 2), ["", "Hello."])


if __name__ == "__main__":
    unittest.main()
