# The settings file the run command shares with the program (tarvelo.ini beside
# it, read by the program through QSettings): sourced by scripts/run.
#
# The run command only writes the database password into it; every other line
# the user wrote there (the port, the e-mail account, the NF-e issuer, ...)
# stays as it was.

# ini_value FILE GROUP KEY: the key's value in the group, blanks and quotes
# around it removed; nothing when the file, the group or the key is missing.
ini_value() {
    local file="$1" group="$2" key="$3"
    [ -f "$file" ] || return 0
    awk -v group="$group" -v key="$key" '
        { sub(/\r$/, "") }
        /^[ \t]*\[/ { line = $0; gsub(/^[ \t]*\[|\][ \t]*$/, "", line); section = line; next }
        section == group {
            eq = index($0, "=")
            if (eq == 0) next
            name = substr($0, 1, eq - 1); gsub(/^[ \t]+|[ \t]+$/, "", name)
            if (name != key) next
            value = substr($0, eq + 1); gsub(/^[ \t]+|[ \t]+$/, "", value)
            if (value ~ /^".*"$/) value = substr(value, 2, length(value) - 2)
            print value
            exit
        }' "$file"
}

# ini_set FILE GROUP KEY VALUE: the key set in the group (the group added at the
# end when the file has none), every other line kept. The file is readable by
# its owner alone: it holds the database password.
ini_set() {
    local file="$1" group="$2" key="$3" value="$4" tmp
    tmp="$(mktemp "$file.XXXXXX")"
    chmod 600 "$tmp"
    {
        [ -f "$file" ] && cat "$file"
        true
    } | awk -v group="$group" -v key="$key" -v value="$value" '
        function put() { print key "=" value; done = 1 }
        { sub(/\r$/, "") }
        /^[ \t]*\[/ {
            if (section == group && !done) put()
            line = $0; gsub(/^[ \t]*\[|\][ \t]*$/, "", line); section = line
            print; next
        }
        section == group && !done {
            eq = index($0, "=")
            if (eq > 0) {
                name = substr($0, 1, eq - 1); gsub(/^[ \t]+|[ \t]+$/, "", name)
                if (name == key) { put(); next }
            }
        }
        { print }
        END {
            if (done) exit
            if (section != group) { if (NR > 0) print ""; print "[" group "]" }
            put()
        }' > "$tmp"
    mv -f "$tmp" "$file"
}

# database_port FILE: the port of the database server, as the program reads it
# (TARVELO_BANCO_PORTA, else banco/porta of the file, else 3306). Anything that
# is not a port is refused with a message.
database_port() {
    local port="${TARVELO_BANCO_PORTA:-}"
    [ -n "$port" ] || port="$(ini_value "$1" banco porta)"
    [ -n "$port" ] || port=3306
    if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
        echo "run: porta do banco inválida: \"$port\" (TARVELO_BANCO_PORTA ou banco/porta do tarvelo.ini)" >&2
        return 1
    fi
    echo "$((10#$port))"
}
