#!/bin/sh
# Seeds the fuzz corpora from the shipped content: the XML tables (each prefixed with the byte that picks
# its table in fuzz_xml_tables), the language file, the baked sprite sheets, particle files and fonts, a
# settings file, a server configuration and a record file made by the game itself.
# Usage: fuzz/make_corpus.sh ROOT ASSETS OUT   (ASSETS: a baked assets directory; OUT: the corpus root)
set -eu
root=$1; assets=$2; out=$3
for t in xml_tables language sprite_frames bitmap_font particles settings server_config record; do
  mkdir -p "$out/$t"
done

# The order of assets::kTables (game/data/asset_manifest.h), by which fuzz_xml_tables picks a table.
i=0
for name in BaseFormation DailyTasks LoginReward ModelConfig Role Scenes Skill Soldier SystemConfig Title \
            TreasureBowl WheelOfFortune; do
  f="$root/content/xml/$name.xml"
  if [ -f "$f" ]; then
    { printf "\\$(printf '%03o' $i)"; cat "$f"; } > "$out/xml_tables/$name"
  fi
  i=$((i + 1))
done
cp "$root/content/language/conf_lang.txt" "$out/language/"

if [ -d "$assets" ]; then
  n=0
  for f in $(find "$assets" -name '*.plist' | sort); do
    if grep -q '<key>frames</key>' "$f"; then
      [ $n -lt 40 ] && cp "$f" "$out/sprite_frames/$(echo "$f" | tr / _)" && n=$((n + 1))
    else
      cp "$f" "$out/particles/$(echo "$f" | tr / _)"
    fi
  done
  for f in $(find "$assets" -name '*.fnt'); do cp "$f" "$out/bitmap_font/"; done
fi

printf '{"musicVolume":0.8,"effectVolume":0.5,"language":"zh"}' > "$out/settings/plain.json"
printf '{"musicVolume":1e300,"x":[1,2],"y":null}' > "$out/settings/odd.json"
printf '{"version":"1.2.0","clientUpdateVersionUrl":"http://example.invalid/t.apk"}' > "$out/server_config/plain"
printf '{"version":12,"clientUpdateVersionUrl":["a"]}' > "$out/server_config/odd"

# A record the game wrote, checkpointed into the main file so the seed is one self-contained database.
if command -v sqlite3 >/dev/null 2>&1; then
  db="$out/record/roleTable.db"
  rm -f "$db"
  sqlite3 "$db" "create table roleTable(ID integer primary key, gold int, integral int, roles char(255));
                 insert into roleTable values(1, 5000, 120, '1_2');" >/dev/null
  printf 'SQLite format 3\0' > "$out/record/header-only"
  # With PROGRAM set (the built tessarind), also the record a short headless run leaves behind.
  if [ -n "${PROGRAM:-}" ] && [ -x "$PROGRAM" ]; then
    tmp=$(mktemp -d)
    "$PROGRAM" --headless --seconds 2 --data-dir "$tmp" --assets "$assets" >/dev/null 2>&1 || true
    if [ -f "$tmp/tessarindDb.db" ]; then
      sqlite3 "$tmp/tessarindDb.db" "pragma wal_checkpoint(truncate); pragma journal_mode=delete;" >/dev/null 2>&1 || true
      cp "$tmp/tessarindDb.db" "$out/record/game.db"
    fi
    rm -rf "$tmp"
  fi
fi
