# Sourced by the benchmarks: a host path as Wine names it, and the median
# of the numbers on standard input, a line each.
winpath() { echo "Z:${1//\//\\}"; }
median() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
