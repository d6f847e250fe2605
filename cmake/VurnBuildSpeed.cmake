# Build speed: precompiled headers, shared where the compile options allow it.
#
# The area libraries and the fakes share one precompiled header of the Qt Core and QCoro headers
# that nearly every one of their files includes; the test executables, which all build with the
# same options, share one precompiled header of Qt Test, Qt Quick and the fakes' Qt headers
# (REUSE_FROM): each is built once, not once per library or test. VURN_PCH=OFF builds without them
# (to check that every file includes what it uses).
option(VURN_PCH "Use precompiled headers" ON)
# The screens are compiled ahead of time for the program. The sanitized and fuzz builds turn it
# off: their screens load from source, and the compiled screens are not built twice more.
option(VURN_QML_CACHEGEN "Compile the screens ahead of time" ON)
# Compiled ahead of time, the screens are byte code: every file is parsed and compiled at build
# time (a broken screen fails the build) and loads without a compile at run time. Compiling their
# bindings to C++ as well (qmlcachegen's default) takes the QML caches' share of a cold build from
# a tenth to a sixth, for bindings that run alike either way.
option(VURN_QML_CPP "Compile the screens' bindings to C++ as well as to byte code" OFF)

# The areas' sources compile in batches of VURN_UNITY_BATCH files, each batch one
# compilation (a unity build): the templates, inline functions and coroutine frames that the
# files of a batch share are instantiated and optimised once instead of once per file. File-local
# names (an anonymous namespace's, a static's) must then differ between the files of an area.
option(VURN_UNITY "Compile the areas' sources in batches" OFF)
set(VURN_UNITY_BATCH 8 CACHE STRING "Sources per batch of a unity build")

function(vurn_compile_in_batches target)
  if(VURN_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VURN_UNITY_BATCH})
    # GCC 12 takes a coroutine's frame, whose fields have types of no linkage, for a type of a
    # header once its source sits in a batch, and warns of it.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# ccache caches compilations that use a precompiled header only when it may ignore the
# header's time stamps and __DATE__/__TIME__.
if(VURN_CCACHE AND VURN_PCH)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env ${VURN_CCACHE_ENV}
    "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime" ${VURN_CCACHE})
endif()

set(VURN_PCH_CORE
  <QObject> <QString> <QStringList> <QList> <QHash> <QVariant> <QDateTime> <QUrl> <QPointer>
  <QJsonObject> <QJsonArray> <QJsonValue> <QJsonDocument>
  <optional> <functional> <memory> <algorithm>
  <qcoro/qcorotask.h>)

# vurn_precompile_core(<target>): the target uses the precompiled Qt Core and QCoro headers, built
# once by vurn_core_pch and reused (REUSE_FROM) by every area and the fakes. That target links Qt
# Core and QCoro alone: the compiler takes a precompiled header only where every macro defined
# when it was built (QT_CORE_LIB, say) is defined alike, and each area adds macros of its own
# (QT_QUICK_LIB, QT_POSITIONING_LIB), which the Qt Core headers never read.
function(vurn_precompile_core target)
  if(NOT VURN_PCH)
    return()
  endif()
  if(NOT TARGET vurn_core_pch)
    file(WRITE ${CMAKE_BINARY_DIR}/vurn_core_pch.cpp "// Builds the shared precompiled header.\n")
    add_library(vurn_core_pch OBJECT ${CMAKE_BINARY_DIR}/vurn_core_pch.cpp)
    target_link_libraries(vurn_core_pch PRIVATE Qt6::Core QCoro6::Core)
    target_precompile_headers(vurn_core_pch PRIVATE ${VURN_PCH_CORE})
  endif()
  # The header names QCoro, which an area without coroutines does not link otherwise.
  target_link_libraries(${target} PRIVATE QCoro6::Core)
  target_precompile_headers(${target} REUSE_FROM vurn_core_pch)
endfunction()

# vurn_precompile_tests(<target>): the first test executable builds the tests' precompiled
# header, every later one reuses it.
function(vurn_precompile_tests target)
  if(NOT VURN_PCH)
    return()
  endif()
  get_property(first GLOBAL PROPERTY VURN_TEST_PCH_TARGET)
  if(first)
    target_precompile_headers(${target} REUSE_FROM ${first})
  else()
    target_precompile_headers(${target} PRIVATE ${VURN_PCH_CORE}
      <QtTest> <QSignalSpy> <QQuickItem> <QQuickWindow> <QQmlApplicationEngine>
      <qcoro/qcorotimer.h>)
    set_property(GLOBAL PROPERTY VURN_TEST_PCH_TARGET ${target})
  endif()
endfunction()
