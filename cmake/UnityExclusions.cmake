# Units that keep a compilation of their own in the batched build: their file-local names (or the X11 headers' macros)
# meet another unit's in a batch. One line per folder; folders a configuration leaves out are skipped.
function(qb_processed_folders out dir)
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS folders)
    qb_processed_folders(below ${sub})
    list(APPEND folders ${below})
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()
qb_processed_folders(QB_PROCESSED_FOLDERS ${CMAKE_SOURCE_DIR})

function(qb_unity_exclude folder)
  if(NOT ${CMAKE_SOURCE_DIR}/${folder} IN_LIST QB_PROCESSED_FOLDERS)
    return()
  endif()
  list(TRANSFORM ARGN PREPEND ${CMAKE_SOURCE_DIR}/${folder}/)
  set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_SOURCE_DIR}/${folder} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

qb_unity_exclude(TextEditor TextCaret.cpp TextEncodings.cpp TextFile.cpp TextFind.cpp TextStatistics.cpp
                 UndoHistory.cpp)
qb_unity_exclude(TextEditor/Control EditorScripts.cpp QtPlatformServices.cpp)
qb_unity_exclude(Zgl Axes3D.cpp DrawableOptionsFrm3D.cpp RectSettingsFrm3D.cpp SceneSettingsFrm3D.cpp
                 SolidSettingsFrm3D.cpp VisCtl3DMenu.cpp)
qb_unity_exclude(Zgl/core View3D.cpp)
qb_unity_exclude(controls ClientDefs.cpp TableDialog.cpp TaskDialog.cpp)
qb_unity_exclude(frontend Builders3D.cpp ClientVisualWindows.cpp FormFader.cpp FrontEndUnit.cpp Gallery.cpp
                 GalleryImaging.cpp IdentForm.cpp ImagingPanel.cpp MainForm.cpp MainFormSettings.cpp MainFormStatus.cpp
                 OptionsForm.cpp TaskForm.cpp UxForm.cpp UxThemeForm.cpp VisForm.cpp VisMgrForm.cpp)
qb_unity_exclude(frontend/DocCore QBDocBoxTable.cpp QBDocTopicPage.cpp)
qb_unity_exclude(frontend/DocWindows DocEd.cpp DocSrc.cpp)
qb_unity_exclude(functions QBFcnFiles.cpp QBFcnSession.cpp QBFcnStructures.cpp QBFcnVisualization.cpp)
qb_unity_exclude(kernel QBCompiledLoops.cpp)
qb_unity_exclude(numeric QBComplexMatrixDecomp.cpp QBComplexMatrixSolve.cpp QBComplexMatrixSpecial.cpp
                 QBComplexVector.cpp QBLUFactorization.cpp QBNumFormat.cpp QBRational.cpp QBRealMatrix.cpp
                 QBRealMatrixSolve.cpp QBRealMatrixSpecial.cpp QBRealVector.cpp QBSpecialGamma.cpp qbmidi.cpp
                 qbplayback.cpp qbwavefile.cpp)
qb_unity_exclude(platform AudioOut.cpp MidiOut.cpp QBClipboardFormats.cpp QBDateEncode.cpp)
qb_unity_exclude(tools qbdiag.cpp qbdiagoptions.cpp qbfe-probe-program.cpp qbfe-probe.cpp qbscene.cpp qbsceneframes.cpp)
qb_unity_exclude(values QBComplexMatrixValues.cpp QBComplexVectorValues.cpp QBObjectAggregates.cpp QBRationalValues.cpp
                 QBRealValues.cpp QBRealVectorValues.cpp)
qb_unity_exclude(vis2d AxisSettingsFrm.cpp FrameFields.cpp OptionsWindowFrame.cpp TextSettingsFrm.cpp VisCtlOptionsFrm.cpp)
