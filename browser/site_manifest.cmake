# Writes site.json: what the page loads, and the package's size, so a download cut short or
# a damaged file is told from the real one.
file(SIZE "${SITE}/skyrun.data" bytes)
file(WRITE "${SITE}/site.json" "{\"script\": \"skyrun.js\", \"data\": \"skyrun.data\", \"dataBytes\": ${bytes}}\n")
