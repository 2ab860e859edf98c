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


class Chrf(unittest.TestCase):
    def test_scores(self):
        cases = [
            # (references of each sentence, hypotheses, expected score)
            ([["the cat"]], ["the cat"], 100.0),
            ([["the cat"]], ["dog"], 0.0),
            ([["the cat"]], ["thecat"], 100.0),          # blanks do not count
            ([["The cat"]], ["the cat"], None),          # case does: below 100
            ([["ab"]], ["a"], 100 * 2.5 / 4.5),            # unigrams only: P 1, R 1/2
            ([["no match", "the cat"]], ["the cat"], 100.0),  # the best reference counts
        ]
        for references, hypotheses, expected in cases:
            with self.subTest(hypotheses=hypotheses, references=references):
                score = measure.chrf(references, hypotheses)
                if expected is None:
                    self.assertTrue(0 < score < 100, score)
                else:
                    self.assertAlmostEqual(score, expected)

    def test_counts_are_summed_over_the_corpus(self):
        # A corpus score is not the mean of sentence scores: the long sentence weighs more.
        refs, hyps = [["abcdefgh"], ["x"]], ["abcdefgh", "y"]
        self.assertGreater(measure.chrf(refs, hyps), 50.0)
        self.assertLess(measure.chrf(refs, hyps), 100.0)

    def test_recall_weighs_more_than_precision(self):
        short = measure.chrf([["abcd"]], ["ab"])       # precise, half recalled
        long = measure.chrf([["ab"]], ["abcd"])        # all recalled, half precise
        self.assertLess(short, long)


class CopiedWords(unittest.TestCase):
    def test_spanish_words_left_as_they_are(self):
        cases = [
            ("Grecia e Italia", "Grecia and Italy", ["Greece and Italy"], 1),
            ("Grecia y Grecia", "Grecia", ["Greece"], 1),     # at most as often as printed
            ("Tom vive en Madrid", "Tom lives in Madrid", ["Tom lives in Madrid"], 0),
            ("en 2012", "in 2012", ["in 2011"], 0),           # numbers are not words
            ("va a casa", "goes a [casa]", ["goes home"], 1),  # "a" is both; brackets count
        ]
        for spanish, translation, references, expected in cases:
            with self.subTest(spanish=spanish):
                self.assertEqual(measure.copied_words(spanish, translation, references), expected)


class LorPieces(unittest.TestCase):
    def test_long_lines_are_cut_at_blanks(self):
        cases = [
            (b"short line", 10, [b"short line"]),
            (b"one two three four", 9, [b"one two", b"three", b"four"]),
            (b"abcdefghijkl mn", 5, [b"abcde", b"fghij", b"kl mn"]),  # a word longer than it
            (b"a  b", 1, [b"a", b"b"]),                                # blanks between dropped
        ]
        for line, limit, expected in cases:
            with self.subTest(line=line, limit=limit):
                pieces = measure.lor_pieces(line, limit)
                self.assertEqual(pieces, expected)
                self.assertTrue(all(len(p) <= limit for p in pieces))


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
