#!/bin/sh
# Renders every image of resources/images/ into one contact sheet, each image scaled up and
# labelled with its resource id: the pointers in the first row, the toolbar bitmaps below.
#   scripts/image-sheet.sh [OUTPUT.png [SCALE]]      (default docs/images.png, 3)
# Needs ImageMagick (convert, montage).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/images.png}
scale=${2:-3}
images=$root/resources/images
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# sheet OUTPUT ID:NAME...: one row of tiles.
sheet() {
    row=$1
    shift
    for pair in "$@"; do
        id=${pair%%:*}
        convert "$images/${pair#*:}.xpm" -background '#dcdcdc' -flatten -filter point \
            -scale "$((scale * 100))%" "$work/$id.png"
        set -- "$@" -label "$id" "$work/$id.png"
        shift
    done
    montage -background '#dcdcdc' -fill '#202020' -pointsize $((scale * 4 + 2)) \
        -geometry "$((32 * scale))x$((32 * scale))>+$((4 * scale))+$((3 * scale))" \
        -gravity center -tile x1 "$@" "$row"
}
sheet "$work/pointers.png" 4000:icon_program 4011:icon_program_grey 4012:icon_document \
    4013:icon_folder 4014:icon_info_book 4015:icon_script 4016:icon_executable \
    4017:icon_picture 4018:icon_icon_file 4019:icon_web_page 4020:icon_text
sheet "$work/bitmaps.png" 100:bitmap_new 101:bitmap_open 102:bitmap_close 103:bitmap_add \
    104:bitmap_extract 105:bitmap_delete 106:bitmap_view 107:bitmap_comment \
    108:bitmap_mark_all 109:bitmap_mark_choice 110:bitmap_unmark_all 111:bitmap_unmark_choice \
    112:bitmap_help
convert -background '#dcdcdc' "$work/pointers.png" "$work/bitmaps.png" -gravity west -append \
    -depth 8 -strip "$out"
