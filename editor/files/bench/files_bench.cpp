// Save and open of a maximal project (filescases.h): the file built in
// memory, the whole save, the file taken apart, the whole open with and
// without the translation, its first open in the process apart.
#include "editor/files/bench/filescases.h"

namespace {

using namespace filesbench;

bool SaveFile(Editor& ed, const QString& path, const QString& backup) { return blnSaveFile(ed, path, backup); }
bool OpenProjectFile(Editor& ed, const QString& path, bool il) { return OpenFile(ed, path, il); }

// Registered first: the first open of the process.
void BM_OpenFileWithTranslationFirstOpen(benchmark::State& state) { FirstOpen(state, OpenProjectFile); }
BENCHMARK(BM_OpenFileWithTranslationFirstOpen)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BuildProjectFile(benchmark::State& state) { BuildFile(state, projfile::BuildProjectFile); }
BENCHMARK(BM_BuildProjectFile)->Unit(benchmark::kMillisecond);

void BM_SaveProject(benchmark::State& state) { SaveProject(state, SaveFile, false); }
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);
void BM_SaveProjectAfterEdit(benchmark::State& state) { SaveProject(state, SaveFile, true); }
BENCHMARK(BM_SaveProjectAfterEdit)->Unit(benchmark::kMillisecond);
void BM_SaveProjectWithBackup(benchmark::State& state) { SaveProject(state, SaveFile, false, true); }
BENCHMARK(BM_SaveProjectWithBackup)->Unit(benchmark::kMillisecond);
void BM_SaveCommentRowsProjectAfterEdit(benchmark::State& state) {
  SaveProject(state, SaveFile, true, false, CommentRowsProject);
}
BENCHMARK(BM_SaveCommentRowsProjectAfterEdit)->Unit(benchmark::kMillisecond);

void BM_ParseProjectFile(benchmark::State& state) { ParseFile(state, projfile::ParseProjectFile); }
BENCHMARK(BM_ParseProjectFile)->Unit(benchmark::kMillisecond);

void BM_OpenProject(benchmark::State& state) { OpenProject(state, ApplyWholeFile); }
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond);

void BM_OpenFileWithTranslationAttempt(benchmark::State& state) { OpenWithTranslationAttempt(state, OpenProjectFile); }
BENCHMARK(BM_OpenFileWithTranslationAttempt)->Unit(benchmark::kMillisecond);

void BM_OpenFileWithTranslation(benchmark::State& state) { OpenWithTranslation(state, OpenProjectFile); }
BENCHMARK(BM_OpenFileWithTranslation)->Unit(benchmark::kMillisecond);

void BM_OpenChineseProjectWithTranslation(benchmark::State& state) { OpenChineseProject(state, OpenProjectFile); }
BENCHMARK(BM_OpenChineseProjectWithTranslation)->Unit(benchmark::kMillisecond);

}  // namespace
