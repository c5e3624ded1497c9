<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>AFDKO</name>
    <message>
        <source>kQuit</source>
        <extracomment>English: Quit</extracomment>
        <translation>結束</translation>
    </message>
    <message>
        <source>kInstallHint</source>
        <extracomment>English: Install the afdko-bin package.</extracomment>
        <translation>請安裝 afdko-bin 套件。</translation>
    </message>
</context>
<context>
    <name>FileManager</name>
    <message>
        <source>kRevealFailed</source>
        <extracomment>English: Could not show this font in a file manager.</extracomment>
        <translation>無法在檔案管理員中顯示此字型。</translation>
    </message>
</context>
<context>
    <name>Localized</name>
    <message>
        <source>kRun</source>
        <extracomment>English: Run</extracomment>
        <translation>執行</translation>
    </message>
    <message>
        <source>kItem</source>
        <extracomment>English: font</extracomment>
        <translation>個字型</translation>
    </message>
    <message>
        <source>kItems</source>
        <extracomment>English: fonts</extracomment>
        <translation>個字型</translation>
    </message>
    <message>
        <source>Completed</source>
        <extracomment>English: Completed</extracomment>
        <translation>完成</translation>
    </message>
    <message>
        <source>kFiledCount</source>
        <extracomment>English: %1 filed</extracomment>
        <translation>已整理 %1 個</translation>
    </message>
    <message>
        <source>kStop</source>
        <extracomment>English: Stop</extracomment>
        <translation>停止</translation>
    </message>
    <message>
        <source>kCountSeparator</source>
        <extracomment>English: , </extracomment>
        <translation>，</translation>
    </message>
    <message>
        <source>kProgress</source>
        <extracomment>English: %1 of %2</extracomment>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>kFiledInto</source>
        <extracomment>English: → %1</extracomment>
        <translation>→ %1</translation>
    </message>
    <message>
        <source>kReasonAlreadyFiled</source>
        <extracomment>English: Already in its family folder</extracomment>
        <translation>已在所屬字族的資料夾中</translation>
    </message>
    <message>
        <source>kReasonGone</source>
        <extracomment>English: The file is no longer there</extracomment>
        <translation>檔案已不在原處</translation>
    </message>
    <message>
        <source>kReasonToolFailed</source>
        <extracomment>English: spot could not read this font</extracomment>
        <translation>spot 無法讀取此字型</translation>
    </message>
    <message>
        <source>kReasonNoName</source>
        <extracomment>English: The font names no family</extracomment>
        <translation>字型中沒有字族名稱</translation>
    </message>
    <message>
        <source>kReasonUnsafeName</source>
        <extracomment>English: The family name cannot be a folder name</extracomment>
        <translation>字族名稱不能作為資料夾名稱</translation>
    </message>
    <message>
        <source>kReasonBlocked</source>
        <extracomment>English: Something that is not a folder has the family's name</extracomment>
        <translation>與字族同名的項目不是資料夾</translation>
    </message>
    <message>
        <source>kReasonExists</source>
        <extracomment>English: A file of this name is already in the family folder</extracomment>
        <translation>字族資料夾中已有同名檔案</translation>
    </message>
    <message>
        <source>kReasonDuplicate</source>
        <extracomment>English: The same font is already in %1</extracomment>
        <translation>%1 中已有相同的字型</translation>
    </message>
    <message>
        <source>kMovedToTrash</source>
        <extracomment>English: Moved to the Trash</extracomment>
        <translation>已丟到垃圾桶</translation>
    </message>
    <message>
        <source>kDuplicatesToTrash</source>
        <extracomment>English: Duplicates to the Trash</extracomment>
        <translation>重複項目丟到垃圾桶</translation>
    </message>
    <message>
        <source>kTrashedCount</source>
        <extracomment>English: %1 moved</extracomment>
        <translation>已移動 %1 個</translation>
    </message>
    <message>
        <source>kNotTrashedCount</source>
        <extracomment>English: %1 kept</extracomment>
        <translation>%1 個保留原處</translation>
    </message>
    <message>
        <source>kReasonMoveFailed</source>
        <extracomment>English: The font could not be moved</extracomment>
        <translation>無法移動此字型</translation>
    </message>
    <message>
        <source>kReasonLink</source>
        <extracomment>English: A symbolic link: not followed, not moved</extracomment>
        <translation>符號連結：不追蹤，不移動</translation>
    </message>
    <message>
        <source>kReasonUnreadable</source>
        <extracomment>English: Could not be read</extracomment>
        <translation>無法讀取</translation>
    </message>
    <message>
        <source>kReasonChanged</source>
        <extracomment>English: The file there is not the one that was moved</extracomment>
        <translation>該位置的檔案不是當初移動的檔案</translation>
    </message>
    <message>
        <source>kReasonFolderFailed</source>
        <extracomment>English: The family folder could not be made or opened</extracomment>
        <translation>無法建立或開啟字族資料夾</translation>
    </message>
    <message>
        <source>kCauseReadOnly</source>
        <extracomment>English: read-only file system</extracomment>
        <translation>唯讀檔案系統</translation>
    </message>
    <message>
        <source>kCausePermission</source>
        <extracomment>English: permission denied</extracomment>
        <translation>權限不足</translation>
    </message>
    <message>
        <source>kCauseNameTooLong</source>
        <extracomment>English: name too long</extracomment>
        <translation>名稱過長</translation>
    </message>
    <message>
        <source>kCauseNoSpace</source>
        <extracomment>English: no space left</extracomment>
        <translation>空間不足</translation>
    </message>
    <message>
        <source>kCauseNoLongerThere</source>
        <extracomment>English: no longer there</extracomment>
        <translation>已不存在</translation>
    </message>
    <message>
        <source>kWithCause</source>
        <extracomment>English: %1: %2</extracomment>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>kNotPutBack</source>
        <extracomment>English: Could not be put back: something is in the way</extracomment>
        <translation>無法還原：原位置已有其他項目</translation>
    </message>
    <message>
        <source>kNotPutBackBecause</source>
        <extracomment>English: Could not be put back: %1</extracomment>
        <translation>無法還原：%1</translation>
    </message>
    <message>
        <source>kCauseJournal</source>
        <extracomment>English: journal could not be written</extracomment>
        <translation>無法寫入記錄</translation>
    </message>
    <message>
        <source>kPuttingBack</source>
        <extracomment>English: Putting back %1 of %2</extracomment>
        <translation>正在還原 %1 / %2</translation>
    </message>
    <message>
        <source>kFilingAgain</source>
        <extracomment>English: Filing again %1 of %2</extracomment>
        <translation>正在重新整理 %1 / %2</translation>
    </message>
    <message>
        <source>kJournalUnusable</source>
        <extracomment>English: Nothing was changed: the run's journal could not be used</extracomment>
        <translation>未做任何變更：無法使用此次整理的記錄</translation>
    </message>
    <message>
        <source>kUndone</source>
        <extracomment>English: Undone</extracomment>
        <translation>已復原</translation>
    </message>
    <message>
        <source>kStopped</source>
        <extracomment>English: Stopped</extracomment>
        <translation>已停止</translation>
    </message>
    <message>
        <source>kNotReachedCount</source>
        <extracomment>English: %1 not reached</extracomment>
        <translation>未處理 %1 個</translation>
    </message>
    <message>
        <source>kToFileCount</source>
        <extracomment>English: %1 to file</extracomment>
        <translation>待整理 %1 個</translation>
    </message>
    <message>
        <source>kWillStayCount</source>
        <extracomment>English: %1 will stay</extracomment>
        <translation>不移動 %1 個</translation>
    </message>
    <message>
        <source>kPutBackCount</source>
        <extracomment>English: %1 put back</extracomment>
        <translation>已還原 %1 個</translation>
    </message>
    <message>
        <source>kNotPutBackCount</source>
        <extracomment>English: %1 not put back</extracomment>
        <translation>未能還原 %1 個</translation>
    </message>
    <message>
        <source>kDropHint</source>
        <extracomment>English: Drop fonts or folders here</extracomment>
        <translation>將字型或資料夾拖放到這裡</translation>
    </message>
    <message>
        <source>kAddFontsTitle</source>
        <extracomment>English: Add Fonts</extracomment>
        <translation>加入字型</translation>
    </message>
    <message>
        <source>kAddFolderTitle</source>
        <extracomment>English: Add Folder</extracomment>
        <translation>加入檔案夾</translation>
    </message>
    <message>
        <source>kFontFiles</source>
        <extracomment>English: Fonts</extracomment>
        <translation>字型</translation>
    </message>
    <message>
        <source>kAboutLicense</source>
        <extracomment>English: License: GPL-3.0-or-later. This program comes with ABSOLUTELY NO WARRANTY. This is free software, and you are welcome to redistribute it under certain conditions.</extracomment>
        <translation>授權：GPL-3.0-or-later。本程式不提供任何擔保。這是自由軟體，歡迎在特定條件下重新散布。</translation>
    </message>
    <message>
        <source>kAboutSpot</source>
        <extracomment>English: Font tool: %1</extracomment>
        <translation>字型工具：%1</translation>
    </message>
    <message>
        <source>kAboutTitle</source>
        <extracomment>English: About %1</extracomment>
        <translation>關於 %1</translation>
    </message>
    <message>
        <source>kAboutPurpose</source>
        <extracomment>English: Files fonts into folders named after their families.</extracomment>
        <translation>將字型歸入以其字族命名的資料夾。</translation>
    </message>
    <message>
        <source>kAlreadyInPlaceCount</source>
        <extracomment>English: %1 already in place</extracomment>
        <translation>已就位 %1 個</translation>
    </message>
    <message>
        <source>kNothingToFile</source>
        <extracomment>English: Nothing to file</extracomment>
        <translation>沒有需要整理的字型</translation>
    </message>
    <message>
        <source>kAlreadyIn</source>
        <extracomment>English: ✓ already in %1</extracomment>
        <translation>✓ 已在 %1 中</translation>
    </message>
    <message>
        <source>kWillBeFiledIn</source>
        <extracomment>English: will be filed in %1</extracomment>
        <translation>將整理到 %1</translation>
    </message>
    <message>
        <source>kFiledIn</source>
        <extracomment>English: filed in %1</extracomment>
        <translation>已整理到 %1</translation>
    </message>
    <message>
        <source>kAlreadyInWords</source>
        <extracomment>English: already in %1</extracomment>
        <translation>已在 %1 中</translation>
    </message>
    <message>
        <source>kWillStayBecause</source>
        <extracomment>English: will stay: %1</extracomment>
        <translation>不移動：%1</translation>
    </message>
    <message>
        <source>kFontList</source>
        <extracomment>English: Fonts to file</extracomment>
        <translation>待整理的字型</translation>
    </message>
</context>
<context>
    <name>LocalizedMenu</name>
    <message>
        <source>kFile</source>
        <extracomment>English: &amp;File</extracomment>
        <translation>檔案(&amp;F)</translation>
    </message>
    <message>
        <source>kFileClose</source>
        <extracomment>English: &amp;Close</extracomment>
        <translation>關閉(&amp;C)</translation>
    </message>
    <message>
        <source>kShowInFinder</source>
        <extracomment>English: Show in File &amp;Manager</extracomment>
        <translation>在檔案管理員中顯示(&amp;M)</translation>
    </message>
    <message>
        <source>kEdit</source>
        <extracomment>English: &amp;Edit</extracomment>
        <translation>編輯(&amp;E)</translation>
    </message>
    <message>
        <source>kCut</source>
        <extracomment>English: Cu&amp;t</extracomment>
        <translation>剪下(&amp;T)</translation>
    </message>
    <message>
        <source>kCopy</source>
        <extracomment>English: &amp;Copy</extracomment>
        <translation>複製(&amp;C)</translation>
    </message>
    <message>
        <source>kPaste</source>
        <extracomment>English: &amp;Paste</extracomment>
        <translation>貼上(&amp;P)</translation>
    </message>
    <message>
        <source>kDelete</source>
        <extracomment>English: &amp;Delete</extracomment>
        <translation>刪除(&amp;D)</translation>
    </message>
    <message>
        <source>kSelectAll</source>
        <extracomment>English: Select &amp;All</extracomment>
        <translation>全選(&amp;A)</translation>
    </message>
    <message>
        <source>kFind</source>
        <extracomment>English: &amp;Find...</extracomment>
        <translation>尋找...(&amp;F)</translation>
    </message>
    <message>
        <source>kWindow</source>
        <extracomment>English: &amp;Window</extracomment>
        <translation>視窗(&amp;W)</translation>
    </message>
    <message>
        <source>kMinimize</source>
        <extracomment>English: Mi&amp;nimize</extracomment>
        <translation>最小化(&amp;N)</translation>
    </message>
    <message>
        <source>kZoom</source>
        <extracomment>English: Ma&amp;ximize</extracomment>
        <translation>最大化(&amp;X)</translation>
    </message>
    <message>
        <source>kBringAllToFront</source>
        <extracomment>English: &amp;Bring All to Front</extracomment>
        <translation>全部移到最前面(&amp;B)</translation>
    </message>
    <message>
        <source>kHelp</source>
        <extracomment>English: &amp;Help</extracomment>
        <translation>說明(&amp;H)</translation>
    </message>
    <message>
        <source>kLang</source>
        <extracomment>English: en</extracomment>
        <translation>zh_TW</translation>
    </message>
    <message>
        <source>kAddFonts</source>
        <extracomment>English: &amp;Add Fonts…</extracomment>
        <translation>加入字型…(&amp;A)</translation>
    </message>
    <message>
        <source>kAddFolder</source>
        <extracomment>English: Add &amp;Folder…</extracomment>
        <translation>加入檔案夾…(&amp;F)</translation>
    </message>
    <message>
        <source>kTrashDuplicates</source>
        <extracomment>English: Move &amp;Duplicates to Trash</extracomment>
        <translation>將重複項目丟到垃圾桶(&amp;D)</translation>
    </message>
    <message>
        <source>kQuit</source>
        <extracomment>English: &amp;Quit</extracomment>
        <translation>結束(&amp;Q)</translation>
    </message>
    <message>
        <source>kUndo</source>
        <extracomment>English: &amp;Undo</extracomment>
        <translation>復原(&amp;U)</translation>
    </message>
    <message>
        <source>kRedo</source>
        <extracomment>English: &amp;Redo</extracomment>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>kUndoFiling</source>
        <extracomment>English: &amp;Undo Filing of %1 Fonts</extracomment>
        <translation>復原整理 %1 個字型(&amp;U)</translation>
    </message>
    <message>
        <source>kUndoFilingOne</source>
        <extracomment>English: &amp;Undo Filing of 1 Font</extracomment>
        <translation>復原整理 1 個字型(&amp;U)</translation>
    </message>
    <message>
        <source>kUndoTrash</source>
        <extracomment>English: &amp;Undo Move to Trash of %1 Fonts</extracomment>
        <translation>復原將 %1 個字型丟到垃圾桶(&amp;U)</translation>
    </message>
    <message>
        <source>kUndoTrashOne</source>
        <extracomment>English: &amp;Undo Move to Trash of 1 Font</extracomment>
        <translation>復原將 1 個字型丟到垃圾桶(&amp;U)</translation>
    </message>
    <message>
        <source>kRedoFiling</source>
        <extracomment>English: &amp;Redo Filing of %1 Fonts</extracomment>
        <translation>重做整理 %1 個字型(&amp;R)</translation>
    </message>
    <message>
        <source>kRedoFilingOne</source>
        <extracomment>English: &amp;Redo Filing of 1 Font</extracomment>
        <translation>重做整理 1 個字型(&amp;R)</translation>
    </message>
    <message>
        <source>kAbout</source>
        <extracomment>English: &amp;About %1</extracomment>
        <translation>關於 %1(&amp;A)</translation>
    </message>
    <message>
        <source>kView</source>
        <extracomment>English: &amp;View</extracomment>
        <translation>顯示(&amp;V)</translation>
    </message>
    <message>
        <source>kOnlyStaying</source>
        <extracomment>English: Only Fonts That &amp;Stay</extracomment>
        <translation>只顯示不移動的字型(&amp;S)</translation>
    </message>
    <message>
        <source>kRemoveFromList</source>
        <extracomment>English: Remove from &amp;List</extracomment>
        <translation>從清單中移除(&amp;L)</translation>
    </message>
    <message>
        <source>kCopyPath</source>
        <extracomment>English: Copy &amp;Path</extracomment>
        <translation>複製路徑(&amp;P)</translation>
    </message>
</context>
<context>
    <name>RegExVelk</name>
    <message>
        <source>kAlert_Metacharacters</source>
        <extracomment>English: Metacharacters ^ $ \b cannot be used alone.</extracomment>
        <translation>中繼字元 ^ $ \b 不能單獨使用。</translation>
    </message>
</context>
</TS>
