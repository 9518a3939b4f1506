# The report's form, sourced by the bench scripts: each figure on one row beside its quiet
# figure from the same run and their ratio, with the goal.
# SPDX-License-Identifier: GPL-2.0-or-later
#
#   report_header TITLE
#   report_row FIGURE MEASURED QUIET UNIT [GOAL]     (numbers without their unit)
#   report_quiet_means KIND TEXT                     (what a quiet figure of that kind is)
#   report_footer                                    (prints the meanings given)
# The ratio is MEASURED / QUIET; "-" when either is missing or the quiet figure is 0.

report_quiet_notes=()

# Arithmetic on decimal numbers: report_calc FORMAT EXPRESSION.
report_calc() { awk "BEGIN { printf \"$1\", $2 }"; }

report_header() {
    echo
    echo "$1"
    printf '  %-56s %12s %12s %8s  %s\n' "figure" "measured" "quiet" "ratio" "goal"
}

report_row() {
    local figure="$1" measured="$2" quiet="$3" unit="$4" goal="${5:-}" ratio="-"
    if [[ "$measured" =~ ^[0-9.]+$ && "$quiet" =~ ^[0-9.]+$ ]] &&
        awk "BEGIN { exit !($quiet > 0) }"; then
        ratio="$(report_calc "%.2f" "$measured / $quiet")"
    fi
    printf '  %-56s %12s %12s %8s  %s\n' "$figure" "${measured:--} $unit" "${quiet:--} $unit" \
        "$ratio" "$goal"
}

report_quiet_means() {
    report_quiet_notes+=("  quiet, $1: $2")
}

report_footer() {
    local note
    for note in "${report_quiet_notes[@]}"; do
        echo "$note"
    done
}
