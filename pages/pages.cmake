# The game's own pages, built into OUT: the walkthrough, made by SOLVE (escape-solve) playing a new
# game to its end page with a picture of each place as it goes, and the game's page. The desktop
# build and the browser build both make them this way; the scene files in ARGN are what the
# walkthrough is made from. ALL is "ALL" to build the pages with everything, or empty.
function(escape_add_pages target all out solve root)
  add_custom_command(
    OUTPUT ${out}/walkthrough/index.html ${out}/walkthrough/steps.txt
    COMMAND ${solve} --walkthrough ${out}/walkthrough --template ${root}/pages/walkthrough.html
    DEPENDS ${solve} ${root}/pages/walkthrough.html ${ARGN}
    WORKING_DIRECTORY ${root}
    COMMENT "Playing a new game to its end for the walkthrough page")
  add_custom_command(
    OUTPUT ${out}/about.html
    COMMAND ${CMAKE_COMMAND} -E copy ${root}/pages/about.html ${out}/about.html
    DEPENDS ${root}/pages/about.html)
  add_custom_target(${target} ${all} DEPENDS ${out}/walkthrough/index.html ${out}/about.html)
endfunction()
