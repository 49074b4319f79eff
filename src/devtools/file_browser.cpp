/*
 * Draws an immediate-mode browser for picking a file or a directory and reports the outcome
 * through the callback: a path, or none on cancel. Opening a directory while drawing only requests
 * it; the switch waits for the end of a Repaint pass, and the listing is then kept until something
 * asks for a new read. Every name list has a parallel list of drawable entries, and the selections
 * are indexes into them, so all of these have to be renewed together.
 */
#include "devtools/file_browser.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "devtools/gui_layoutx.h"
#include "engine/core/log.h"

namespace tavoril {

namespace fs = std::filesystem;
using engine::ui::ImmediateGui;

namespace {

bool Matches(const std::string& pattern, const std::string& name) {
  // Flags of 0 make this a case-sensitive shell pattern in which * also matches a leading dot:
  // "*.png" accepts "a.png" and ".png" but not "a.PNG". An fnmatch error counts as no match.
  return fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
}

// Splits the names into those matching the pattern and the others, each sorted.
void SplitByPattern(const std::vector<std::string>& names, const std::string& pattern, std::vector<std::string>& matching,
                    std::vector<std::string>& others) {
  for (const std::string& name : names) (Matches(pattern, name) ? matching : others).push_back(name);
  std::sort(matching.begin(), matching.end());
  std::sort(others.begin(), others.end());
}

std::vector<engine::ui::GUIContent> WithImage(const std::vector<std::string>& names, const std::string& image) {
  std::vector<engine::ui::GUIContent> entries;
  // Order and length are kept, so an index reported for an entry is also the index of its name.
  for (const std::string& name : names) entries.push_back({name, image});
  return entries;
}

}  // namespace

FileBrowser::FileBrowser(engine::ui::GuiRect screenRect, std::string name, FinishedCallback callback)
    : m_name(std::move(name)), m_screenRect(screenRect), m_callback(std::move(callback)) {
  std::error_code error;
  // If the working directory cannot be read, the path is empty, the switch below does nothing and
  // the browser starts without a listing.
  m_newDirectory = fs::current_path(error).string();
  SwitchDirectoryNow();
}

void FileBrowser::CurrentDirectory(std::string directory) {
  SetNewDirectory(std::move(directory));
  SwitchDirectoryNow();
}

void FileBrowser::SelectionPattern(std::string pattern) {
  m_filePattern = std::move(pattern);
  // A new pattern changes how names are divided, so the directory is read again and the selections
  // are lost; a new image only rebuilds the entries.
  ReadDirectoryContents();
}

void FileBrowser::DirectoryImage(std::string texture) {
  m_directoryImage = std::move(texture);
  BuildContent();
}

void FileBrowser::FileImage(std::string texture) {
  m_fileImage = std::move(texture);
  BuildContent();
}

void FileBrowser::BrowserType(FileBrowserType type) {
  m_browserType = type;
  ReadDirectoryContents();
}

const engine::ui::GUIStyle& FileBrowser::CentredText() {
  if (!m_centredText) {
    m_centredText = ImmediateGui::Style("label");
    m_centredText->alignment = engine::ui::GuiAlignment::MiddleLeft;
    m_centredText->fixedHeight = ImmediateGui::kRowHeight;  // the button style's height
  }
  return *m_centredText;
}

void FileBrowser::SwitchDirectoryNow() {
  // An empty request means none is pending, and asking for the directory already shown causes no
  // new read.
  if (m_newDirectory.empty() || m_newDirectory == m_currentDirectory) return;
  m_currentDirectory = m_newDirectory;
  m_scrollPosition = {0, 0};
  ReadDirectoryContents();
}

void FileBrowser::ReadDirectoryContents() {
  // The root is a special case because splitting "/" would give two empty parts. Any other path
  // keeps an empty first part for the root: "/a/b" becomes "", "a", "b".
  if (m_currentDirectory == "/") {
    m_currentDirectoryParts = {""};
    m_currentDirectoryMatches = false;
  } else {
    m_currentDirectoryParts.clear();
    size_t start = 0;
    for (size_t slash; (slash = m_currentDirectory.find('/', start)) != std::string::npos; start = slash + 1)
      m_currentDirectoryParts.push_back(m_currentDirectory.substr(start, slash - start));
    m_currentDirectoryParts.push_back(m_currentDirectory.substr(start));
    const fs::path current(m_currentDirectory);
    m_currentDirectoryMatches = !m_filePattern.empty() && Matches(m_filePattern, current.filename().string());
  }
  std::vector<std::string> directories, files;
  std::error_code error;
  // Uses the non-throwing calls: a directory that cannot be opened gives empty lists, and a
  // failure midway keeps the names read so far. An entry whose kind cannot be determined is listed
  // as a file; a link to a directory counts as a directory.
  for (fs::directory_iterator it(m_currentDirectory, error), end; !error && it != end; it.increment(error)) {
    std::error_code kind;
    (it->is_directory(kind) ? directories : files).push_back(it->path().filename().string());
  }
  if (error) engine::log::Warn("file browser: cannot list {}: {}", m_currentDirectory, error.message());
  // The selections index the lists rebuilt here.
  m_selectedDirectory = m_selectedNonMatchingDirectory = m_selectedFile = -1;
  m_directories.clear();
  m_nonMatchingDirectories.clear();
  m_files.clear();
  m_nonMatchingFiles.clear();
  // The pattern divides only the kind being picked; the other kind stays in one list. Only divided
  // lists are sorted, the others keep the order of the iterator, which is unspecified.
  if (m_browserType == FileBrowserType::Directory && !m_filePattern.empty())
    SplitByPattern(directories, m_filePattern, m_directories, m_nonMatchingDirectories);
  else
    m_directories = directories;
  if (m_browserType == FileBrowserType::File && !m_filePattern.empty())
    SplitByPattern(files, m_filePattern, m_files, m_nonMatchingFiles);
  else
    m_files = files;
  BuildContent();
  // Marks the request as done, so the next Repaint does not switch again.
  m_newDirectory.clear();
}

void FileBrowser::BuildContent() {
  // Must run after every change to a name list or an image, because drawing uses these entries
  // while the callbacks index the names.
  m_directoriesWithImages = WithImage(m_directories, m_directoryImage);
  m_nonMatchingDirectoriesWithImages = WithImage(m_nonMatchingDirectories, m_directoryImage);
  m_filesWithImages = WithImage(m_files, m_fileImage);
  m_nonMatchingFilesWithImages = WithImage(m_nonMatchingFiles, m_fileImage);
}

// The path operator adds a separator only where needed: "a" under "/" gives "/a", not "//a".
std::string FileBrowser::Join(const std::string& name) const { return (fs::path(m_currentDirectory) / name).string(); }

bool FileBrowser::SelectEnabled() const {
  if (m_browserType == FileBrowserType::File) return m_selectedFile > -1;
  // With a pattern, the current directory can itself be the answer, provided it matches and
  // nothing else is selected: inside "/srv/data1" with "data*", Select is enabled at once.
  if (!m_filePattern.empty())
    return m_selectedDirectory > -1 ||
           (m_currentDirectoryMatches && m_selectedNonMatchingDirectory == -1 && m_selectedFile == -1);
  return m_selectedDirectory > -1;
}

void FileBrowser::OnGUI() {
  ImmediateGui::BeginArea(m_screenRect, m_name, ImmediateGui::Style("window"));
  ImmediateGui::BeginHorizontal();
  for (size_t i = 0; i + 1 < m_currentDirectoryParts.size(); ++i) {
    if (!ImmediateGui::Button(m_currentDirectoryParts[i])) continue;
    std::string ancestor;
    // Rebuilds the path up to the pressed part. For "/a/b", part 1 gives "/a/", trimmed to "/a";
    // part 0 gives "/", which is left alone.
    for (size_t j = 0; j <= i; ++j) ancestor += m_currentDirectoryParts[j] + "/";
    if (ancestor.size() > 1) ancestor.pop_back();  // "/" stays the root
    SetNewDirectory(ancestor);
  }
  ImmediateGui::Label(m_currentDirectoryParts.empty() ? "" : m_currentDirectoryParts.back(), CentredText());
  ImmediateGui::EndHorizontal();

  m_scrollPosition = ImmediateGui::BeginScrollView(m_scrollPosition, true);
  const auto open = [this](const std::vector<std::string>& names) {
    // Holds the list by reference, so it must be given a member list and that list must not change
    // while the pass is drawing.
    return [this, &names](int i) { SetNewDirectory(Join(names[static_cast<size_t>(i)])); };
  };
  const int directory = GUILayoutx::SelectionList(m_selectedDirectory, m_directoriesWithImages, open(m_directories));
  // A new choice in one list clears the other two selections, so Select has a single target.
  if (directory != m_selectedDirectory) {
    m_selectedDirectory = directory;
    m_selectedNonMatchingDirectory = m_selectedFile = -1;
  }
  const int other = GUILayoutx::SelectionList(m_selectedNonMatchingDirectory, m_nonMatchingDirectoriesWithImages,
                                              open(m_nonMatchingDirectories));
  if (other != m_selectedNonMatchingDirectory) {
    m_selectedNonMatchingDirectory = other;
    m_selectedDirectory = m_selectedFile = -1;
  }
  // When picking a directory, files are still listed but disabled.
  ImmediateGui::enabled = m_browserType == FileBrowserType::File;
  const int file = GUILayoutx::SelectionList(m_selectedFile, m_filesWithImages, [this](int i) {
    if (m_browserType == FileBrowserType::File) m_callback(Join(m_files[static_cast<size_t>(i)]));
  });
  if (file != m_selectedFile) {
    m_selectedFile = file;
    m_selectedDirectory = m_selectedNonMatchingDirectory = -1;
  }
  ImmediateGui::enabled = false;
  // Files outside the pattern are for display only: no selection is kept and no callback is given.
  GUILayoutx::SelectionList(-1, m_nonMatchingFilesWithImages);
  // The flag is shared by all controls, so it has to be restored or Cancel would be drawn
  // disabled.
  ImmediateGui::enabled = true;
  ImmediateGui::EndScrollView();

  ImmediateGui::BeginHorizontal();
  // OnGUI goes on using its members after the callback returns, so the receiver must not destroy
  // the browser from inside it.
  if (ImmediateGui::Button("Cancel", 50)) m_callback(std::nullopt);
  ImmediateGui::enabled = SelectEnabled();
  if (ImmediateGui::Button("Select", 50)) {
    // The file index is used unchecked and relies on SelectEnabled, which is false while it is -1.
    // For directories, no selected match means the current directory itself was accepted.
    if (m_browserType == FileBrowserType::File)
      m_callback(Join(m_files[static_cast<size_t>(m_selectedFile)]));
    else
      m_callback(m_selectedDirectory > -1 ? Join(m_directories[static_cast<size_t>(m_selectedDirectory)])
                                          : m_currentDirectory);
  }
  ImmediateGui::enabled = true;
  ImmediateGui::EndHorizontal();
  ImmediateGui::EndArea();

  // Switching last keeps the lists unchanged while the controls above still refer to them.
  if (ImmediateGui::Current().type == engine::ui::GuiEventType::Repaint) SwitchDirectoryNow();
}

}  // namespace tavoril
