#!/bin/bash
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

# One piece of a spread study per task of a Slurm job array. Task K runs samples K*PIECE to
# K*PIECE+PIECE-1 of the same study (the last task fewer); sample i depends on the seed and i
# alone, so the pieces joined in task order are the rows of one process, byte for byte.
#   SPREADS="--spread Edit7=normal:0,33:0,03 --spread Edit5=normal:50:2" \
#   SAMPLES=100000 PIECE=10000 sbatch --array=0-9 --export=ALL spread-array.sbatch
# Then join the pieces and summarise them with spread-join.sh. OUT (default: the working
# directory) receives piece-K.tsv; VEKTRANO_BATCH names the tool if it is not on PATH.
#SBATCH --job-name=vektrano-spread
#SBATCH --cpus-per-task=1
#SBATCH --output=piece-%a.log
set -euo pipefail
batch=${VEKTRANO_BATCH:-vektrano-batch}
task=$SLURM_ARRAY_TASK_ID
first=$((task * PIECE))
count=$((SAMPLES - first < PIECE ? SAMPLES - first : PIECE))
header=(--no-header)
[ "$task" -eq 0 ] && header=()
read -r -a spreads <<< "$SPREADS"
"$batch" --separator , "${spreads[@]}" --samples "$SAMPLES" --seed "${SEED:-12345}" \
  --sample-range "$first:$count" --inputs "${header[@]}" --jobs "${SLURM_CPUS_PER_TASK:-1}" \
  > "${OUT:-.}/piece-$task.tsv"
