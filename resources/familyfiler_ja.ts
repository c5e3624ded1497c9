<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>AFDKO</name>
    <message>
        <source>kQuit</source>
        <extracomment>English: Quit</extracomment>
        <translation>終了</translation>
    </message>
    <message>
        <source>kInstallHint</source>
        <extracomment>English: Install the afdko-bin package.</extracomment>
        <translation>afdko-bin パッケージをインストールしてください。</translation>
    </message>
</context>
<context>
    <name>FileManager</name>
    <message>
        <source>kRevealFailed</source>
        <extracomment>English: Could not show this font in a file manager.</extracomment>
        <translation>ファイルマネージャでこのフォントを表示できませんでした。</translation>
    </message>
</context>
<context>
    <name>Localized</name>
    <message>
        <source>kRun</source>
        <extracomment>English: Run</extracomment>
        <translation>実行</translation>
    </message>
    <message>
        <source>kItem</source>
        <extracomment>English: font</extracomment>
        <translation>フォント</translation>
    </message>
    <message>
        <source>kItems</source>
        <extracomment>English: fonts</extracomment>
        <translation>フォント</translation>
    </message>
    <message>
        <source>Completed</source>
        <extracomment>English: Completed</extracomment>
        <translation>完了</translation>
    </message>
    <message>
        <source>kFiledCount</source>
        <extracomment>English: %1 filed</extracomment>
        <translation>%1 件を整理</translation>
    </message>
    <message>
        <source>kStop</source>
        <extracomment>English: Stop</extracomment>
        <translation>停止</translation>
    </message>
    <message>
        <source>kCountSeparator</source>
        <extracomment>English: , </extracomment>
        <translation>、</translation>
    </message>
    <message>
        <source>kProgress</source>
        <extracomment>English: %1 of %2</extracomment>
        <translation>%2 件中 %1 件</translation>
    </message>
    <message>
        <source>kFiledInto</source>
        <extracomment>English: → %1</extracomment>
        <translation>→ %1</translation>
    </message>
    <message>
        <source>kReasonAlreadyFiled</source>
        <extracomment>English: Already in its family folder</extracomment>
        <translation>すでにファミリーのフォルダにあります</translation>
    </message>
    <message>
        <source>kReasonGone</source>
        <extracomment>English: The file is no longer there</extracomment>
        <translation>ファイルがもうありません</translation>
    </message>
    <message>
        <source>kReasonToolFailed</source>
        <extracomment>English: spot could not read this font</extracomment>
        <translation>spot がこのフォントを読めませんでした</translation>
    </message>
    <message>
        <source>kReasonNoName</source>
        <extracomment>English: The font names no family</extracomment>
        <translation>フォントにファミリー名がありません</translation>
    </message>
    <message>
        <source>kReasonUnsafeName</source>
        <extracomment>English: The family name cannot be a folder name</extracomment>
        <translation>ファミリー名をフォルダ名にできません</translation>
    </message>
    <message>
        <source>kReasonBlocked</source>
        <extracomment>English: Something that is not a folder has the family's name</extracomment>
        <translation>ファミリー名の場所にフォルダでないものがあります</translation>
    </message>
    <message>
        <source>kReasonExists</source>
        <extracomment>English: A file of this name is already in the family folder</extracomment>
        <translation>ファミリーのフォルダに同じ名前のファイルがあります</translation>
    </message>
    <message>
        <source>kReasonDuplicate</source>
        <extracomment>English: The same font is already in %1</extracomment>
        <translation>同じフォントが %1 にすでにあります</translation>
    </message>
    <message>
        <source>kMovedToTrash</source>
        <extracomment>English: Moved to the Trash</extracomment>
        <translation>ゴミ箱に入れました</translation>
    </message>
    <message>
        <source>kDuplicatesToTrash</source>
        <extracomment>English: Duplicates to the Trash</extracomment>
        <translation>重複をゴミ箱へ</translation>
    </message>
    <message>
        <source>kTrashedCount</source>
        <extracomment>English: %1 moved</extracomment>
        <translation>%1 件を移動</translation>
    </message>
    <message>
        <source>kNotTrashedCount</source>
        <extracomment>English: %1 kept</extracomment>
        <translation>%1 件はそのまま</translation>
    </message>
    <message>
        <source>kReasonMoveFailed</source>
        <extracomment>English: The font could not be moved</extracomment>
        <translation>フォントを移動できませんでした</translation>
    </message>
    <message>
        <source>kReasonLink</source>
        <extracomment>English: A symbolic link: not followed, not moved</extracomment>
        <translation>シンボリックリンクです（たどらず、移動しません）</translation>
    </message>
    <message>
        <source>kReasonUnreadable</source>
        <extracomment>English: Could not be read</extracomment>
        <translation>読み取れませんでした</translation>
    </message>
    <message>
        <source>kReasonChanged</source>
        <extracomment>English: The file there is not the one that was moved</extracomment>
        <translation>そこにあるのは移動したファイルではありません</translation>
    </message>
    <message>
        <source>kReasonFolderFailed</source>
        <extracomment>English: The family folder could not be made or opened</extracomment>
        <translation>ファミリーのフォルダを作成できないか、開けませんでした</translation>
    </message>
    <message>
        <source>kCauseReadOnly</source>
        <extracomment>English: read-only file system</extracomment>
        <translation>読み取り専用のファイルシステム</translation>
    </message>
    <message>
        <source>kCausePermission</source>
        <extracomment>English: permission denied</extracomment>
        <translation>アクセス権がありません</translation>
    </message>
    <message>
        <source>kCauseNameTooLong</source>
        <extracomment>English: name too long</extracomment>
        <translation>名前が長すぎます</translation>
    </message>
    <message>
        <source>kCauseNoSpace</source>
        <extracomment>English: no space left</extracomment>
        <translation>空き容量がありません</translation>
    </message>
    <message>
        <source>kCauseNoLongerThere</source>
        <extracomment>English: no longer there</extracomment>
        <translation>もうありません</translation>
    </message>
    <message>
        <source>kWithCause</source>
        <extracomment>English: %1: %2</extracomment>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>kNotPutBack</source>
        <extracomment>English: Could not be put back: something is in the way</extracomment>
        <translation>元に戻せませんでした: 元の場所に別のファイルがあります</translation>
    </message>
    <message>
        <source>kNotPutBackBecause</source>
        <extracomment>English: Could not be put back: %1</extracomment>
        <translation>元に戻せませんでした: %1</translation>
    </message>
    <message>
        <source>kCauseJournal</source>
        <extracomment>English: journal could not be written</extracomment>
        <translation>記録を書き込めませんでした</translation>
    </message>
    <message>
        <source>kPuttingBack</source>
        <extracomment>English: Putting back %1 of %2</extracomment>
        <translation>%2 個中 %1 個を元に戻しています</translation>
    </message>
    <message>
        <source>kFilingAgain</source>
        <extracomment>English: Filing again %1 of %2</extracomment>
        <translation>%2 個中 %1 個をもう一度整理しています</translation>
    </message>
    <message>
        <source>kJournalUnusable</source>
        <extracomment>English: Nothing was changed: the run's journal could not be used</extracomment>
        <translation>何も変更していません: 実行の記録を使えませんでした</translation>
    </message>
    <message>
        <source>kUndone</source>
        <extracomment>English: Undone</extracomment>
        <translation>取り消し</translation>
    </message>
    <message>
        <source>kStopped</source>
        <extracomment>English: Stopped</extracomment>
        <translation>中止</translation>
    </message>
    <message>
        <source>kNotReachedCount</source>
        <extracomment>English: %1 not reached</extracomment>
        <translation>%1 件は未処理</translation>
    </message>
    <message>
        <source>kToFileCount</source>
        <extracomment>English: %1 to file</extracomment>
        <translation>%1 件を整理予定</translation>
    </message>
    <message>
        <source>kWillStayCount</source>
        <extracomment>English: %1 will stay</extracomment>
        <translation>%1 件はそのまま</translation>
    </message>
    <message>
        <source>kPutBackCount</source>
        <extracomment>English: %1 put back</extracomment>
        <translation>%1 件を復元</translation>
    </message>
    <message>
        <source>kNotPutBackCount</source>
        <extracomment>English: %1 not put back</extracomment>
        <translation>%1 件は復元できず</translation>
    </message>
    <message>
        <source>kDropHint</source>
        <extracomment>English: Drop fonts or folders here</extracomment>
        <translation>フォントやフォルダをここにドロップ</translation>
    </message>
    <message>
        <source>kAddFontsTitle</source>
        <extracomment>English: Add Fonts</extracomment>
        <translation>フォントを追加</translation>
    </message>
    <message>
        <source>kAddFolderTitle</source>
        <extracomment>English: Add Folder</extracomment>
        <translation>フォルダを追加</translation>
    </message>
    <message>
        <source>kFontFiles</source>
        <extracomment>English: Fonts</extracomment>
        <translation>フォント</translation>
    </message>
    <message>
        <source>kAboutLicense</source>
        <extracomment>English: License: GPL-3.0-or-later. This program comes with ABSOLUTELY NO WARRANTY. This is free software, and you are welcome to redistribute it under certain conditions.</extracomment>
        <translation>ライセンス: GPL-3.0-or-later。このプログラムは完全に無保証です。フリーソフトウェアであり、一定の条件のもとで再頒布できます。</translation>
    </message>
    <message>
        <source>kAboutSpot</source>
        <extracomment>English: Font tool: %1</extracomment>
        <translation>フォントツール: %1</translation>
    </message>
    <message>
        <source>kAboutTitle</source>
        <extracomment>English: About %1</extracomment>
        <translation>%1 について</translation>
    </message>
    <message>
        <source>kAboutPurpose</source>
        <extracomment>English: Files fonts into folders named after their families.</extracomment>
        <translation>フォントをファミリー名のフォルダに振り分けます。</translation>
    </message>
    <message>
        <source>kAlreadyInPlaceCount</source>
        <extracomment>English: %1 already in place</extracomment>
        <translation>%1 件は整理済み</translation>
    </message>
    <message>
        <source>kNothingToFile</source>
        <extracomment>English: Nothing to file</extracomment>
        <translation>整理するフォントはありません</translation>
    </message>
    <message>
        <source>kAlreadyIn</source>
        <extracomment>English: ✓ already in %1</extracomment>
        <translation>✓ %1 に整理済み</translation>
    </message>
    <message>
        <source>kWillBeFiledIn</source>
        <extracomment>English: will be filed in %1</extracomment>
        <translation>%1 に整理予定</translation>
    </message>
    <message>
        <source>kFiledIn</source>
        <extracomment>English: filed in %1</extracomment>
        <translation>%1 に整理しました</translation>
    </message>
    <message>
        <source>kAlreadyInWords</source>
        <extracomment>English: already in %1</extracomment>
        <translation>すでに %1 にあります</translation>
    </message>
    <message>
        <source>kWillStayBecause</source>
        <extracomment>English: will stay: %1</extracomment>
        <translation>そのまま: %1</translation>
    </message>
    <message>
        <source>kFontList</source>
        <extracomment>English: Fonts to file</extracomment>
        <translation>整理するフォントの一覧</translation>
    </message>
</context>
<context>
    <name>LocalizedMenu</name>
    <message>
        <source>kFile</source>
        <extracomment>English: &amp;File</extracomment>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>kFileClose</source>
        <extracomment>English: &amp;Close</extracomment>
        <translation>閉じる(&amp;C)</translation>
    </message>
    <message>
        <source>kShowInFinder</source>
        <extracomment>English: Show in File &amp;Manager</extracomment>
        <translation>ファイルマネージャで表示(&amp;M)</translation>
    </message>
    <message>
        <source>kEdit</source>
        <extracomment>English: &amp;Edit</extracomment>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>kCut</source>
        <extracomment>English: Cu&amp;t</extracomment>
        <translation>カット(&amp;T)</translation>
    </message>
    <message>
        <source>kCopy</source>
        <extracomment>English: &amp;Copy</extracomment>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>kPaste</source>
        <extracomment>English: &amp;Paste</extracomment>
        <translation>ペースト(&amp;P)</translation>
    </message>
    <message>
        <source>kDelete</source>
        <extracomment>English: &amp;Delete</extracomment>
        <translation>削除(&amp;D)</translation>
    </message>
    <message>
        <source>kSelectAll</source>
        <extracomment>English: Select &amp;All</extracomment>
        <translation>すべてを選択(&amp;A)</translation>
    </message>
    <message>
        <source>kFind</source>
        <extracomment>English: &amp;Find...</extracomment>
        <translation>検索...(&amp;F)</translation>
    </message>
    <message>
        <source>kWindow</source>
        <extracomment>English: &amp;Window</extracomment>
        <translation>ウインドウ(&amp;W)</translation>
    </message>
    <message>
        <source>kMinimize</source>
        <extracomment>English: Mi&amp;nimize</extracomment>
        <translation>しまう(&amp;N)</translation>
    </message>
    <message>
        <source>kZoom</source>
        <extracomment>English: Ma&amp;ximize</extracomment>
        <translation>最大化(&amp;X)</translation>
    </message>
    <message>
        <source>kBringAllToFront</source>
        <extracomment>English: &amp;Bring All to Front</extracomment>
        <translation>すべてを手前に移動(&amp;B)</translation>
    </message>
    <message>
        <source>kHelp</source>
        <extracomment>English: &amp;Help</extracomment>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>kLang</source>
        <extracomment>English: en</extracomment>
        <translation>ja</translation>
    </message>
    <message>
        <source>kAddFonts</source>
        <extracomment>English: &amp;Add Fonts…</extracomment>
        <translation>フォントを追加…(&amp;A)</translation>
    </message>
    <message>
        <source>kAddFolder</source>
        <extracomment>English: Add &amp;Folder…</extracomment>
        <translation>フォルダを追加…(&amp;F)</translation>
    </message>
    <message>
        <source>kTrashDuplicates</source>
        <extracomment>English: Move &amp;Duplicates to Trash</extracomment>
        <translation>重複をゴミ箱に入れる(&amp;D)</translation>
    </message>
    <message>
        <source>kQuit</source>
        <extracomment>English: &amp;Quit</extracomment>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <source>kUndo</source>
        <extracomment>English: &amp;Undo</extracomment>
        <translation>取り消す(&amp;U)</translation>
    </message>
    <message>
        <source>kRedo</source>
        <extracomment>English: &amp;Redo</extracomment>
        <translation>やり直す(&amp;R)</translation>
    </message>
    <message>
        <source>kUndoFiling</source>
        <extracomment>English: &amp;Undo Filing of %1 Fonts</extracomment>
        <translation>%1 個のフォントの整理を取り消す(&amp;U)</translation>
    </message>
    <message>
        <source>kUndoFilingOne</source>
        <extracomment>English: &amp;Undo Filing of 1 Font</extracomment>
        <translation>1 個のフォントの整理を取り消す(&amp;U)</translation>
    </message>
    <message>
        <source>kUndoTrash</source>
        <extracomment>English: &amp;Undo Move to Trash of %1 Fonts</extracomment>
        <translation>%1 個のフォントのゴミ箱への移動を取り消す(&amp;U)</translation>
    </message>
    <message>
        <source>kUndoTrashOne</source>
        <extracomment>English: &amp;Undo Move to Trash of 1 Font</extracomment>
        <translation>1 個のフォントのゴミ箱への移動を取り消す(&amp;U)</translation>
    </message>
    <message>
        <source>kRedoFiling</source>
        <extracomment>English: &amp;Redo Filing of %1 Fonts</extracomment>
        <translation>%1 個のフォントの整理をやり直す(&amp;R)</translation>
    </message>
    <message>
        <source>kRedoFilingOne</source>
        <extracomment>English: &amp;Redo Filing of 1 Font</extracomment>
        <translation>1 個のフォントの整理をやり直す(&amp;R)</translation>
    </message>
    <message>
        <source>kAbout</source>
        <extracomment>English: &amp;About %1</extracomment>
        <translation>%1 について(&amp;A)</translation>
    </message>
    <message>
        <source>kView</source>
        <extracomment>English: &amp;View</extracomment>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <source>kOnlyStaying</source>
        <extracomment>English: Only Fonts That &amp;Stay</extracomment>
        <translation>そのまま残るフォントだけ表示(&amp;S)</translation>
    </message>
    <message>
        <source>kRemoveFromList</source>
        <extracomment>English: Remove from &amp;List</extracomment>
        <translation>リストから取り除く(&amp;L)</translation>
    </message>
    <message>
        <source>kCopyPath</source>
        <extracomment>English: Copy &amp;Path</extracomment>
        <translation>パスをコピー(&amp;P)</translation>
    </message>
</context>
<context>
    <name>RegExVelk</name>
    <message>
        <source>kAlert_Metacharacters</source>
        <extracomment>English: Metacharacters ^ $ \b cannot be used alone.</extracomment>
        <translation>メタ文字 ^ $ \b は単独では使えません。</translation>
    </message>
</context>
</TS>
