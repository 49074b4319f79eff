/*
 * Holds the state of a browser window between GUI passes: the directory on show, its entries split
 * by whether they match a pattern, and the rows picked. A directory change is requested through
 * SetNewDirectory, which only stores the path in m_newDirectory, while the getters go on returning
 * the present directory and lists. The outcome leaves through the callback given at construction.
 */
#pragma once
// An immediate-mode file or directory browser over the real file system; its owner calls OnGUI
// in each of its passes. Double-click opens a directory (or, browsing files, picks the file).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/immediate_gui.h"

namespace tavoril {

enum class FileBrowserType : int { File = 0, Directory = 1 };

class FileBrowser {
 public:
  // The chosen path, or none on Cancel.
  using FinishedCallback = std::function<void(std::optional<std::string> path)>;

  FileBrowser(engine::ui::GuiRect screenRect, std::string name, FinishedCallback callback);

  // The string and list getters hand out references to the browser's own members, so a caller that
  // needs a value past a change of directory must copy it.
  const std::string& CurrentDirectory() const { return m_currentDirectory; }
  void CurrentDirectory(std::string directory);
  const std::string& SelectionPattern() const { return m_filePattern; }
  void SelectionPattern(std::string pattern);
  void DirectoryImage(std::string texture);
  void FileImage(std::string texture);
  FileBrowserType BrowserType() const { return m_browserType; }
  void BrowserType(FileBrowserType type);
  const engine::ui::GUIStyle& CentredText();
  engine::ui::GuiRect ScreenRect() const { return m_screenRect; }
  void ScreenRect(engine::ui::GuiRect rect) { m_screenRect = rect; }

  // Recorded now, applied at the next repaint.
  void SetNewDirectory(std::string directory) { m_newDirectory = std::move(directory); }
  void SwitchDirectoryNow();
  void OnGUI();

  const std::vector<std::string>& Directories() const { return m_directories; }
  const std::vector<std::string>& NonMatchingDirectories() const { return m_nonMatchingDirectories; }
  const std::vector<std::string>& Files() const { return m_files; }
  const std::vector<std::string>& NonMatchingFiles() const { return m_nonMatchingFiles; }
  bool CurrentDirectoryMatches() const { return m_currentDirectoryMatches; }

 private:
  void ReadDirectoryContents();
  void BuildContent();
  bool SelectEnabled() const;
  std::string Join(const std::string& name) const;

  std::string m_currentDirectory;
  std::string m_filePattern;
  std::string m_directoryImage;
  std::string m_fileImage;
  FileBrowserType m_browserType = FileBrowserType::File;
  // The path waiting from SetNewDirectory; a second request made before it is applied overwrites
  // the first, so the last one wins.
  std::string m_newDirectory;
  std::vector<std::string> m_currentDirectoryParts;
  std::vector<std::string> m_directories, m_nonMatchingDirectories, m_files, m_nonMatchingFiles;
  std::vector<engine::ui::GUIContent> m_directoriesWithImages, m_nonMatchingDirectoriesWithImages,
      m_filesWithImages, m_nonMatchingFilesWithImages;
  // The selections are row indices counted from 0, so -1 equals no row and means that nothing is
  // picked.
  int m_selectedDirectory = -1;
  int m_selectedNonMatchingDirectory = -1;
  int m_selectedFile = -1;
  bool m_currentDirectoryMatches = false;
  // An optional, so that no style yet can be told apart from a style with default values.
  std::optional<engine::ui::GUIStyle> m_centredText;
  std::string m_name;
  engine::ui::GuiRect m_screenRect;
  engine::Vec2 m_scrollPosition;
  FinishedCallback m_callback;
};

}  // namespace tavoril
