# Lays out the MLT part of the application tree (run in script mode):
#   <root>/Resources/share/mlt   MLT_DATA: every entry of the system's MLT data
#                                folder linked in, overlaid with our own files
#   <root>/lib/mlt               MLT_REPOSITORY: every system MLT module linked
#                                in, beside the modules this project builds
# Inputs: MLT_SYSTEM_DATA, MLT_SYSTEM_MODULES, OVERLAY, ROOT.
#
# The loader rules get our rules first: MLT's loader takes the first rule that
# matches, and the system's rules know neither our project extension nor our
# GIF producer.

cmake_minimum_required(VERSION 3.25)

function(link_entry source target)
    if(IS_SYMLINK "${target}" OR EXISTS "${target}")
        if(IS_SYMLINK "${target}")
            file(READ_SYMLINK "${target}" current)
            if(current STREQUAL "${source}")
                return()
            endif()
        endif()
        file(REMOVE_RECURSE "${target}")
    endif()
    file(CREATE_LINK "${source}" "${target}" SYMBOLIC)
endfunction()

# Mirrors system_dir into out_dir by links; entries that the overlay also has
# become real folders (merged again one level down) or our own files.
function(merge_tree system_dir overlay_dir out_dir)
    if(IS_SYMLINK "${out_dir}")
        file(REMOVE "${out_dir}")
    endif()
    file(MAKE_DIRECTORY "${out_dir}")
    file(GLOB system_entries RELATIVE "${system_dir}" "${system_dir}/*")
    set(overlay_entries "")
    if(overlay_dir AND IS_DIRECTORY "${overlay_dir}")
        file(GLOB overlay_entries RELATIVE "${overlay_dir}" "${overlay_dir}/*")
    endif()
    foreach(entry IN LISTS system_entries)
        if(entry IN_LIST overlay_entries AND IS_DIRECTORY "${overlay_dir}/${entry}")
            merge_tree("${system_dir}/${entry}" "${overlay_dir}/${entry}" "${out_dir}/${entry}")
        elseif(NOT entry IN_LIST overlay_entries)
            link_entry("${system_dir}/${entry}" "${out_dir}/${entry}")
        endif()
    endforeach()
    foreach(entry IN LISTS overlay_entries)
        set(source "${overlay_dir}/${entry}")
        set(target "${out_dir}/${entry}")
        if(entry STREQUAL "loader.rules")
            # Our rules, then the system's.
            file(READ "${source}" ours)
            set(theirs "")
            if(EXISTS "${system_dir}/loader.dict")
                file(READ "${system_dir}/loader.dict" theirs)
            endif()
            set(content "${ours}${theirs}")
            set(dict "${out_dir}/loader.dict")
            if(IS_SYMLINK "${dict}")
                file(REMOVE "${dict}")
            endif()
            set(old "")
            if(EXISTS "${dict}")
                file(READ "${dict}" old)
            endif()
            if(NOT old STREQUAL content)
                file(WRITE "${dict}" "${content}")
            endif()
        elseif(IS_DIRECTORY "${source}")
            if(NOT EXISTS "${system_dir}/${entry}")
                merge_tree("${source}" "" "${target}")
            endif()
        else()
            if(IS_SYMLINK "${target}")
                file(REMOVE "${target}")
            endif()
            file(COPY_FILE "${source}" "${target}" ONLY_IF_DIFFERENT)
        endif()
    endforeach()
endfunction()

merge_tree("${MLT_SYSTEM_DATA}" "${OVERLAY}" "${ROOT}/Resources/share/mlt")

file(MAKE_DIRECTORY "${ROOT}/lib/mlt")
file(GLOB modules RELATIVE "${MLT_SYSTEM_MODULES}" "${MLT_SYSTEM_MODULES}/*.so")
foreach(module IN LISTS modules)
    link_entry("${MLT_SYSTEM_MODULES}/${module}" "${ROOT}/lib/mlt/${module}")
endforeach()
