#!/usr/bin/env python3
"""Builds the falling-words level files from the Turkish word lists.

Every level keeps the topic and the words of the normal level (or daily puzzle) with the same id
and gets a ready-made starting board: each word is laid as a path of edge-neighbouring cells
(free to turn) on top of what is already on the board, so no letter ever floats. A board is kept
only when the player can never get stuck: for every set of words the player can find, in any
order, some remaining word must still be swipeable. Found words leave no column gaps; cells above
simply fall, so the board left after a set of found words does not depend on the order they were
found in, and the check walks at most 2^words states.

Standard library only; the fixed seed makes every run write the same files.

    python3 tools/fwlevels/make_fw_levels.py [--assets DIR] [--seed N] [--only FOLDER]
"""

import argparse
import json
import math
import os
import random
import sys

LEVEL_ROOT = os.path.join("Data", "LevelData")
DEFAULT_MECHANICS = os.path.join(LEVEL_ROOT, "DefaultMechanics")

NORMAL_LEVEL_COUNT = 150
MAX_ROWS = 8


class Segment:
    def __init__(self, folder, prefix, source, style, count):
        self.folder = folder
        self.prefix = prefix
        self.source = source  # "normal" or "daily"
        self.style = style
        self.count = count  # None = every puzzle of the source list


SEGMENTS = [
    Segment("FallingWordsMechanics/FWLevels", "FallingWordsLevel", "normal", "standard", NORMAL_LEVEL_COUNT),
    Segment("FallingWordsMechanicsV3/FWLevelsB", "FallingWordsLevel", "normal", "compact", NORMAL_LEVEL_COUNT),
    Segment("FallingWordsMechanicsV3/FWLevelsC", "FallingWordsLevel", "normal", "tall", NORMAL_LEVEL_COUNT),
    Segment("FallingWordsMechanicsV3/FWLevelsD", "FallingWordsLevel", "normal", "wide", NORMAL_LEVEL_COUNT),
    Segment("FallingWordsMechanicsV3/FWDailyLevels", "FWDailyLevel", "daily", "standard", None),
]


def turkish_upper(text):
    return text.replace("i", "İ").replace("ı", "I").upper()


# ---------------------------------------------------------------------------------------------
# Board shapes per style: (columns, row cap) candidates to try in order, for n letters.


def standard_width_cap(level_id, daily):
    if daily:
        return 7
    if level_id < 10:
        return 5
    if level_id < 60:
        return 6
    return 7


def shapes_for(style, letters, level_id, daily):
    shapes = []
    if style == "standard":
        cap = standard_width_cap(level_id, daily)
        first = max(3, min(cap, math.ceil(math.sqrt(letters * 0.8))))
        for width in range(first, cap + 1):
            shapes.append((width, MAX_ROWS if level_id >= 10 or daily else 6))
    elif style == "compact":
        # As square as the letters allow, with at most one spare row.
        first = max(3, math.ceil(math.sqrt(letters)))
        for width in range(first, 8):
            shapes.append((width, min(MAX_ROWS, math.ceil(letters / width) + 1)))
            shapes.append((width, min(MAX_ROWS, math.ceil(letters / width) + 2)))
    elif style == "tall":
        # Narrow towers: few columns, up to the full row cap.
        first = max(3, math.ceil(letters / 7))
        for width in range(first, 7):
            shapes.append((width, MAX_ROWS))
    elif style == "wide":
        # Low and broad: the most columns the board area takes, few rows.
        first = max(5, min(8, math.ceil(letters / 4)))
        for width in range(first, 9):
            shapes.append((width, max(3, min(6, math.ceil(letters / width) + 1))))
        for width in range(first, 9):
            shapes.append((width, max(4, min(MAX_ROWS, math.ceil(letters / width) + 2))))
    else:
        raise ValueError(style)
    return shapes


# ---------------------------------------------------------------------------------------------
# Laying words


def walk(length, heights, width, row_cap, rng, turn_weight):
    """One word as a path over the next free cells of the skyline; none when it runs out of room."""
    tops = list(heights)
    open_columns = [c for c in range(width) if tops[c] < row_cap]
    if not open_columns:
        return None
    low = min(tops[c] for c in open_columns)
    # Start low so the skyline stays flat.
    weights = [1.0 / (1 + tops[c] - low) ** 2 for c in open_columns]
    column = rng.choices(open_columns, weights)[0]
    row = tops[column]
    path = [(row, column)]
    tops[column] += 1
    while len(path) < length:
        options = []
        if row + 1 < row_cap:
            options.append(((row + 1, column), 1.0))
        for side in (column - 1, column + 1):
            if 0 <= side < width and tops[side] == row:
                options.append(((row, side), turn_weight))
        if not options:
            return None
        (row, column) = rng.choices([o[0] for o in options], [o[1] for o in options])[0]
        tops[column] += 1
        path.append((row, column))
    return path, tops


def lay_board(words, width, row_cap, rng, turn_weight):
    heights = [0] * width
    order = list(range(len(words)))
    rng.shuffle(order)
    paths = [None] * len(words)
    for word_id in order:
        for _ in range(60):
            laid = walk(len(words[word_id]), heights, width, row_cap, rng, turn_weight)
            if laid:
                break
        else:
            return None
        paths[word_id], heights = laid
    if min(heights) == 0:
        return None  # an empty column would show as a hole in the board
    return paths


# ---------------------------------------------------------------------------------------------
# The play check: the same rules the game and the level checker use.


def cells_of(words, paths):
    """cells: list of [row, col, wordId, letterId, letter]."""
    cells = []
    for word_id, path in enumerate(paths):
        for letter_id, (row, col) in enumerate(path):
            cells.append([row, col, word_id, letter_id, words[word_id][letter_id]])
    return cells


def remove_word(cells, word_id):
    removed = [(c[0], c[1]) for c in cells if c[2] == word_id]
    kept = []
    for c in cells:
        if c[2] == word_id:
            continue
        fall = sum(1 for (r, col) in removed if col == c[1] and r < c[0])
        kept.append([c[0] - fall, c[1], c[2], c[3], c[4]])
    return kept


def own_cells(cells, word_id):
    return sorted((c for c in cells if c[2] == word_id), key=lambda c: c[3])


def adjacent(a, b):
    return abs(a[0] - b[0]) + abs(a[1] - b[1]) == 1


def listed_available(cells, word_id):
    """The game's own test: the word's cells, in letter order, are a path."""
    own = own_cells(cells, word_id)
    return all(adjacent(own[i - 1], own[i]) for i in range(1, len(own)))


def player_can_swipe(cells, word_id, text):
    """Any path through the word's own cells that spells it (repeated letters may swap places)."""
    own = own_cells(cells, word_id)

    def extend(path, used):
        if len(path) == len(text):
            return True
        for i, c in enumerate(own):
            if i in used or c[4] != text[len(path)]:
                continue
            if path and not adjacent(path[-1], c):
                continue
            if extend(path + [c], used | {i}):
                return True
        return False

    return extend([], frozenset())


def play_report(words, cells):
    """(never stuck, reachable states, share of (state, unsolved word) pairs that are swipeable)."""
    full = (1 << len(words)) - 1
    boards = {0: cells}
    frontier = [0]
    listed_pairs = 0
    unsolved_pairs = 0
    while frontier:
        mask = frontier.pop()
        board = boards[mask]
        if mask == full:
            continue
        unsolved = [w for w in range(len(words)) if not mask & (1 << w)]
        listed = [w for w in unsolved if listed_available(board, w)]
        if not listed:
            return False, len(boards), 0.0
        unsolved_pairs += len(unsolved)
        listed_pairs += len(listed)
        for w in unsolved:
            if not player_can_swipe(board, w, words[w]):
                continue
            nxt = mask | (1 << w)
            if nxt not in boards:
                boards[nxt] = remove_word(board, w)
                frontier.append(nxt)
    return True, len(boards), listed_pairs / max(1, unsolved_pairs)


def turns(path):
    count = 0
    for i in range(2, len(path)):
        d1 = (path[i - 1][0] - path[i - 2][0], path[i - 1][1] - path[i - 2][1])
        d2 = (path[i][0] - path[i - 1][0], path[i][1] - path[i - 1][1])
        if d1 != d2:
            count += 1
    return count


# ---------------------------------------------------------------------------------------------


def build_board(words, level_id, style, daily, rng, candidates=24):
    easy = not daily and level_id < 10
    turn_weight = 0.6 if easy else 1.4
    letters = sum(len(w) for w in words)
    for width, row_cap in shapes_for(style, letters, level_id, daily):
        if width * row_cap < letters:
            continue
        best = None
        kept = 0
        for _ in range(candidates * 40):
            paths = lay_board(words, width, row_cap, rng, turn_weight)
            if paths is None:
                continue
            cells = cells_of(words, paths)
            ok, _, open_share = play_report(words, cells)
            if not ok:
                continue
            bends = sum(turns(p) for p in paths)
            bent_words = sum(1 for p in paths if turns(p) > 0)
            heights = [0] * width
            for (r, c, *_rest) in cells:
                heights[c] = max(heights[c], r + 1)
            unevenness = max(heights) - min(heights)
            if easy:
                # First levels: every word stays swipeable whatever is found first, few turns.
                if open_share < 1.0:
                    continue
                score = -bends - unevenness
            else:
                score = min(bent_words, len(words) - 1) * 2 + min(bends, 2 * len(words)) * 0.5 - unevenness
                if style == "tall":
                    score += max(heights) * 0.5
                if style == "compact":
                    score -= max(heights) * 1.0
            if best is None or score > best[0]:
                best = (score, cells)
            kept += 1
            if kept >= candidates:
                break
        if best:
            return best[1]
    return None


def level_record(level_id, topic, words, cells):
    cells = sorted(cells, key=lambda c: (c[2], c[3]))
    return {
        "levelId": level_id,
        "topic": topic,
        "words": words,
        "board": {"letters": [{"wordId": c[2], "letterId": c[3], "letter": c[4], "row": c[0], "col": c[1]} for c in cells]},
    }


def write_level(path, record):
    lines = ["{"]
    lines.append('  "levelId": %d,' % record["levelId"])
    lines.append('  "topic": %s,' % json.dumps(record["topic"], ensure_ascii=False))
    lines.append('  "words": %s,' % json.dumps(record["words"], ensure_ascii=False))
    lines.append('  "board": {')
    lines.append('    "letters": [')
    letters = record["board"]["letters"]
    for i, letter in enumerate(letters):
        comma = "," if i + 1 < len(letters) else ""
        lines.append("      " + json.dumps(letter, ensure_ascii=False) + comma)
    lines.append("    ]")
    lines.append("  }")
    lines.append("}")
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--assets", default=os.path.normpath(os.path.join(here, "..", "..", "assets")))
    parser.add_argument("--seed", type=int, default=20240611)
    parser.add_argument("--only", help="build only the folder whose path ends with this")
    args = parser.parse_args()

    lists = {}
    for source, name in (("normal", "LevelData.json"), ("daily", "DailyPuzzlesData.json")):
        with open(os.path.join(args.assets, DEFAULT_MECHANICS, name), encoding="utf-8") as f:
            lists[source] = json.load(f)["levels"]

    failed = False
    for index, segment in enumerate(SEGMENTS):
        if args.only and not segment.folder.endswith(args.only):
            continue
        source = lists[segment.source]
        count = len(source) if segment.count is None else min(segment.count, len(source))
        folder = os.path.join(args.assets, LEVEL_ROOT, segment.folder)
        os.makedirs(folder, exist_ok=True)
        for name in os.listdir(folder):
            if name.startswith(segment.prefix) and name.endswith(".json"):
                os.remove(os.path.join(folder, name))
        stats = {"rows": 0, "cols": 0, "bent": 0, "words": 0}
        for level_id in range(count):
            level = source[level_id]
            words = [turkish_upper(w) for w in level["words"]]
            # Each level gets its own stream so one level's change leaves the others as they are.
            rng = random.Random(args.seed * 1000003 + index * 10007 + level_id)
            cells = build_board(words, level_id, segment.style, segment.source == "daily", rng)
            if cells is None:
                print("%s: level %d (%s): no board found" % (segment.folder, level_id, level["topic"]), file=sys.stderr)
                failed = True
                break
            record = level_record(level_id, level["topic"], words, cells)
            write_level(os.path.join(folder, "%s%d.json" % (segment.prefix, level_id)), record)
            stats["rows"] += 1 + max(c[0] for c in cells)
            stats["cols"] += 1 + max(c[1] for c in cells)
            stats["words"] += len(words)
            by_word = {}
            for c in cells:
                by_word.setdefault(c[2], []).append((c[0], c[1]))
            stats["bent"] += sum(1 for p in by_word.values() if turns(p) > 0)
        print("%s: %d levels, mean board %.1f cols x %.1f rows, %d of %d words bend"
              % (segment.folder, count, stats["cols"] / count, stats["rows"] / count, stats["bent"], stats["words"]))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
