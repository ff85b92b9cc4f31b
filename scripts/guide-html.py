#!/usr/bin/python3
"""The Korean guide as a web page, for the release package: a Windows user opens a .md file in
Notepad, a .html file in the browser.

    guide-html.py GUIDE.md OUT.html

Writes OUT.html (UTF-8, the same for the same guide) and prints the pictures the guide shows, one
name a line, each a file beside GUIDE.md that the page expects beside itself. Exits non-zero when
a picture is missing, or the guide links to a file the package does not carry.

Runs on Debian's own python3 with python3-markdown (scripts/install-deps.sh installs both).
"""

import html
import os
import re
import sys

import markdown
from markdown.treeprocessors import Treeprocessor

STYLE = """\
body { font-family: "Malgun Gothic", "맑은 고딕", Gulim, "굴림", sans-serif; line-height: 1.6;
       max-width: 52em; margin: 2em auto; padding: 0 1em; color: #222; }
h1, h2, h3 { line-height: 1.3; }
h2 { border-bottom: 1px solid #ccc; padding-bottom: .2em; margin-top: 2em; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #bbb; padding: .3em .6em; vertical-align: top; text-align: left; }
th { background: #f0f0f0; }
code, pre { font-family: Consolas, "Courier New", monospace; background: #f5f5f5; }
pre { padding: .6em; overflow-x: auto; }
img { max-width: 100%; border: 1px solid #ddd; }
"""


class Collect(Treeprocessor):
    """Notes the pictures and the links of the guide as the page will have them."""

    def __init__(self, md, pictures, links):
        super().__init__(md)
        self.pictures = pictures
        self.links = links

    def run(self, root):
        for img in root.iter("img"):
            self.pictures.append(img.get("src", ""))
        for a in root.iter("a"):
            self.links.append(a.get("href", ""))


def main(argv):
    if len(argv) != 3:
        print("usage: guide-html.py GUIDE.md OUT.html", file=sys.stderr)
        return 2
    source, out = argv[1], argv[2]
    with open(source, encoding="utf-8") as f:
        text = f.read()

    pictures, links = [], []
    md = markdown.Markdown(extensions=["tables", "fenced_code", "sane_lists"])
    md.treeprocessors.register(Collect(md, pictures, links), "quorlin-collect", 0)
    body = md.convert(text)

    title = re.search(r"^# (.+)$", text, re.MULTILINE)
    title = title.group(1).strip() if title else "Quorlin"

    here = os.path.dirname(os.path.abspath(source))
    problems = []
    for src in pictures:
        if "/" in src or "\\" in src or not os.path.isfile(os.path.join(here, src)):
            problems.append(f"picture {src!r} is not a file beside the guide")
    for href in links:
        local = not re.match(r"^[a-z][a-z0-9+.-]*:", href, re.IGNORECASE) and not href.startswith("#")
        if local:
            problems.append(f"link {href!r} names a file the package does not carry")
    if problems:
        for p in problems:
            print(f"guide-html.py: {source}: {p}", file=sys.stderr)
        return 1

    page = (
        "<!DOCTYPE html>\n"
        '<html lang="ko">\n<head>\n<meta charset="utf-8">\n'
        '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
        f"<title>{html.escape(title)}</title>\n<style>\n{STYLE}</style>\n</head>\n<body>\n"
        f"{body}\n</body>\n</html>\n"
    )
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)
    seen = []
    for src in pictures:
        if src not in seen:
            seen.append(src)
            print(src)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
