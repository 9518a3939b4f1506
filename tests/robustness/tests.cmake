# The game started on bad input: missing or damaged files, an unusable save folder, a
# nonsensical environment.
# SPDX-License-Identifier: GPL-2.0-or-later
vorn_test_folder(robustness LIBRARIES vorn_pictures vorn_scores RUNS vorn vorn_picture_files)
