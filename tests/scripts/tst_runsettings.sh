#!/usr/bin/env bash
# The run command's settings: the port the user chose is the one the server
# starts on and the program is told, and writing the password keeps the rest
# of tarvelo.ini.
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# shellcheck source=scripts/runsettings.sh
. "$ROOT/scripts/runsettings.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
check() { # name expected actual
    if [ "$2" != "$3" ]; then
        printf 'FAIL %s\n--- esperado\n%s\n--- obtido\n%s\n' "$1" "$2" "$3"
        failures=$((failures + 1))
    else
        printf 'PASS %s\n' "$1"
    fi
}

ini="$work/tarvelo.ini"
unset TARVELO_BANCO_PORTA

# The port: the environment first, then the file, then 3306.
check "porta_padrao" 3306 "$(database_port "$ini")"
printf '[email]\nservidor=smtps://mail.example.com:465\n\n[banco]\nporta = 3310\nsenha=velha\n' > "$ini"
check "porta_do_arquivo" 3310 "$(database_port "$ini")"
check "porta_do_ambiente" 3320 "$(TARVELO_BANCO_PORTA=3320 database_port "$ini")"
check "porta_invalida_recusada" "1" "$(TARVELO_BANCO_PORTA=33o6 database_port "$ini" >/dev/null 2>&1; echo $?)"
check "porta_fora_da_faixa" "1" "$(TARVELO_BANCO_PORTA=70000 database_port "$ini" >/dev/null 2>&1; echo $?)"

# The password rewritten in place: the port and the other groups stay.
ini_set "$ini" banco senha 'N0va'
check "senha_trocada_no_lugar" "$(printf '[email]\nservidor=smtps://mail.example.com:465\n\n[banco]\nporta = 3310\nsenha=N0va')" \
    "$(cat "$ini")"
check "porta_mantida" 3310 "$(database_port "$ini")"
check "arquivo_so_do_dono" 600 "$(stat -c %a "$ini")"

# A group without the key takes it before the next group; a file without the
# group gets it at its end; a file that does not exist is made.
printf '[banco]\nporta=3311\n[nfe]\nemissor=/opt/emissor\n' > "$ini"
ini_set "$ini" banco senha 'x'
check "chave_nova_no_grupo" "$(printf '[banco]\nporta=3311\nsenha=x\n[nfe]\nemissor=/opt/emissor')" "$(cat "$ini")"
printf '[nfe]\nemissor=/opt/emissor\n' > "$ini"
ini_set "$ini" banco senha 'x'
check "grupo_novo_no_fim" "$(printf '[nfe]\nemissor=/opt/emissor\n\n[banco]\nsenha=x')" "$(cat "$ini")"
rm -f "$ini"
ini_set "$ini" banco senha 'x'
check "arquivo_novo" "$(printf '[banco]\nsenha=x')" "$(cat "$ini")"
check "valor_lido" x "$(ini_value "$ini" banco senha)"

# The run command itself, with the set-up, the build, the server and the
# program stood in for: the chosen port reaches the server and the database's
# creation, and the settings file keeps the user's lines.
tree="$work/tree"
log="$work/log"
mkdir -p "$tree/scripts" "$tree/build/bin"
cp "$ROOT/scripts/run" "$ROOT/scripts/runsettings.sh" "$tree/scripts/"
stub() { # path body
    printf '#!/bin/sh\n%s\n' "$2" > "$1"
    chmod +x "$1"
}
stub "$tree/scripts/setup" 'exit 0'
stub "$tree/scripts/build" 'exit 0'
stub "$tree/scripts/dbserver" "echo \"dbserver \$*\" >> '$log'; mkdir -p \"\$2\"; echo \"\$3\" > \"\$2/port\"; echo segredo > \"\$2/root-password\""
stub "$tree/build/bin/tarvelo-dbinit" "echo \"dbinit \$* senha=\$TARVELO_BANCO_SENHA\" >> '$log'"
stub "$tree/build/bin/tarvelo" "echo tarvelo >> '$log'"
runini="$tree/build/bin/tarvelo.ini"
run_it() {
    : > "$log"
    rm -rf "$work/dbdir"
    (unset TARVELO_BANCO_PORTA TARVELO_BUILD_DIR
     export TARVELO_DB_DIR="$work/dbdir" QT_QPA_PLATFORM=offscreen "$@"
     bash "$tree/scripts/run" >/dev/null 2>&1)
}
expected_run() { # port
    printf 'dbserver start %s %s\ndbinit 127.0.0.1 %s norvik --demo senha=segredo\ntarvelo' "$work/dbdir" "$1" "$1"
}
printf '[banco]\nporta=3317\n[nfe]\nemissor=/opt/emissor\n' > "$runini"
run_it
check "run_porta_do_arquivo" "$(expected_run 3317)" "$(cat "$log")"
check "run_mantem_o_arquivo" "$(printf '[banco]\nporta=3317\nsenha=segredo\n[nfe]\nemissor=/opt/emissor')" \
    "$(cat "$runini")"
run_it TARVELO_BANCO_PORTA=3321
check "run_porta_do_ambiente" "$(expected_run 3321)" "$(cat "$log")"
rm -f "$runini"
run_it
check "run_porta_padrao" "$(expected_run 3306)" "$(cat "$log")"
check "run_arquivo_novo" "$(printf '[banco]\nsenha=segredo')" "$(cat "$runini")"

[ "$failures" -eq 0 ]
