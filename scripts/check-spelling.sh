#!/usr/bin/env bash
# Spelling check (codespell) over every tracked text file: code, comments, docs, content and scripts.
# Words are split at camel-case humps, so identifiers are checked as well as prose. The translated string
# tables are skipped (codespell reads their words as misspelt English); the English table is checked.
# Prints file:line: word ==> suggestion for each finding and exits non-zero if there is any.
# scripts/spelling/fixed-names.txt lists the names that stay as they are; scripts/spelling/words.txt the
# real words codespell mistakes for typos.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v codespell >/dev/null 2>&1; then
  echo "check-spelling: codespell is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi

# Lines without their comment and surrounding blanks.
entries() { sed -e 's/#.*//' -e 's/[[:space:]]*$//' -e 's/^[[:space:]]*//' -e '/^$/d' "$1"; }

# The fixed names are taken out of each line before it is checked: whole names only, so the same typo
# elsewhere is still found. Hex colours ("#ede6d6"), hex literals and hashes ("4f953b9c395c8106") are no
# words either.
names=$(entries scripts/spelling/fixed-names.txt | sed 's/[][\.*^$(){}+?|/]/\\&/g' | paste -sd '|' -)
ignore="#[0-9A-Fa-f]{3,8}\\b|\\b0x[0-9A-Fa-f]+|\\b[0-9a-f]{12,}\\b"
[[ -n $names ]] && ignore="(?<![A-Za-z0-9_])(?:$names)(?![A-Za-z0-9_])|$ignore"
words=$(entries scripts/spelling/words.txt | paste -sd ',' -)

{
  git ls-files -z -- . ':!:content/text/*.strings'
  git ls-files -z -- content/text/en.strings
} | xargs -0 codespell --regex "[A-Z]?[a-z]+(?:['’][a-z]+)?|[A-Z]+(?![a-z])" --ignore-regex "$ignore" \
  --ignore-words-list "$words" -- || exit 1
