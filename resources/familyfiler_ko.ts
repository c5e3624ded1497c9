<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
<context>
    <name>AFDKO</name>
    <message>
        <source>kQuit</source>
        <extracomment>English: Quit</extracomment>
        <translation>종료</translation>
    </message>
    <message>
        <source>kInstallHint</source>
        <extracomment>English: Install the afdko-bin package.</extracomment>
        <translation>afdko-bin 패키지를 설치하십시오.</translation>
    </message>
</context>
<context>
    <name>FileManager</name>
    <message>
        <source>kRevealFailed</source>
        <extracomment>English: Could not show this font in a file manager.</extracomment>
        <translation>파일 관리자에서 이 글꼴을 보여 주지 못했습니다.</translation>
    </message>
</context>
<context>
    <name>Localized</name>
    <message>
        <source>kRun</source>
        <extracomment>English: Run</extracomment>
        <translation>실행</translation>
    </message>
    <message>
        <source>kItem</source>
        <extracomment>English: font</extracomment>
        <translation>개 글꼴</translation>
    </message>
    <message>
        <source>kItems</source>
        <extracomment>English: fonts</extracomment>
        <translation>개 글꼴</translation>
    </message>
    <message>
        <source>Completed</source>
        <extracomment>English: Completed</extracomment>
        <translation>완료</translation>
    </message>
    <message>
        <source>kFiledCount</source>
        <extracomment>English: %1 filed</extracomment>
        <translation>%1개 정리됨</translation>
    </message>
    <message>
        <source>kStop</source>
        <extracomment>English: Stop</extracomment>
        <translation>중지</translation>
    </message>
    <message>
        <source>kCountSeparator</source>
        <extracomment>English: , </extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>kProgress</source>
        <extracomment>English: %1 of %2</extracomment>
        <translation>%2개 중 %1개</translation>
    </message>
    <message>
        <source>kFiledInto</source>
        <extracomment>English: → %1</extracomment>
        <translation>→ %1</translation>
    </message>
    <message>
        <source>kReasonAlreadyFiled</source>
        <extracomment>English: Already in its family folder</extracomment>
        <translation>이미 패밀리 폴더에 있음</translation>
    </message>
    <message>
        <source>kReasonGone</source>
        <extracomment>English: The file is no longer there</extracomment>
        <translation>파일이 더 이상 없음</translation>
    </message>
    <message>
        <source>kReasonToolFailed</source>
        <extracomment>English: spot could not read this font</extracomment>
        <translation>spot이 이 글꼴을 읽지 못함</translation>
    </message>
    <message>
        <source>kReasonNoName</source>
        <extracomment>English: The font names no family</extracomment>
        <translation>글꼴에 패밀리 이름이 없음</translation>
    </message>
    <message>
        <source>kReasonUnsafeName</source>
        <extracomment>English: The family name cannot be a folder name</extracomment>
        <translation>패밀리 이름을 폴더 이름으로 쓸 수 없음</translation>
    </message>
    <message>
        <source>kReasonBlocked</source>
        <extracomment>English: Something that is not a folder has the family's name</extracomment>
        <translation>패밀리 이름을 가진 항목이 폴더가 아님</translation>
    </message>
    <message>
        <source>kReasonExists</source>
        <extracomment>English: A file of this name is already in the family folder</extracomment>
        <translation>패밀리 폴더에 같은 이름의 파일이 이미 있음</translation>
    </message>
    <message>
        <source>kReasonDuplicate</source>
        <extracomment>English: The same font is already in %1</extracomment>
        <translation>같은 글꼴이 이미 %1에 있음</translation>
    </message>
    <message>
        <source>kMovedToTrash</source>
        <extracomment>English: Moved to the Trash</extracomment>
        <translation>휴지통으로 이동함</translation>
    </message>
    <message>
        <source>kDuplicatesToTrash</source>
        <extracomment>English: Duplicates to the Trash</extracomment>
        <translation>중복 항목을 휴지통으로</translation>
    </message>
    <message>
        <source>kTrashedCount</source>
        <extracomment>English: %1 moved</extracomment>
        <translation>%1개 이동함</translation>
    </message>
    <message>
        <source>kNotTrashedCount</source>
        <extracomment>English: %1 kept</extracomment>
        <translation>%1개 그대로 둠</translation>
    </message>
    <message>
        <source>kReasonMoveFailed</source>
        <extracomment>English: The font could not be moved</extracomment>
        <translation>글꼴을 옮기지 못함</translation>
    </message>
    <message>
        <source>kReasonLink</source>
        <extracomment>English: A symbolic link: not followed, not moved</extracomment>
        <translation>심볼릭 링크: 따라가지 않고 옮기지 않음</translation>
    </message>
    <message>
        <source>kReasonUnreadable</source>
        <extracomment>English: Could not be read</extracomment>
        <translation>읽을 수 없음</translation>
    </message>
    <message>
        <source>kReasonChanged</source>
        <extracomment>English: The file there is not the one that was moved</extracomment>
        <translation>그 자리의 파일이 옮겼던 파일이 아님</translation>
    </message>
    <message>
        <source>kReasonFolderFailed</source>
        <extracomment>English: The family folder could not be made or opened</extracomment>
        <translation>패밀리 폴더를 만들거나 열지 못함</translation>
    </message>
    <message>
        <source>kCauseReadOnly</source>
        <extracomment>English: read-only file system</extracomment>
        <translation>읽기 전용 파일 시스템</translation>
    </message>
    <message>
        <source>kCausePermission</source>
        <extracomment>English: permission denied</extracomment>
        <translation>권한 없음</translation>
    </message>
    <message>
        <source>kCauseNameTooLong</source>
        <extracomment>English: name too long</extracomment>
        <translation>이름이 너무 김</translation>
    </message>
    <message>
        <source>kCauseNoSpace</source>
        <extracomment>English: no space left</extracomment>
        <translation>공간 부족</translation>
    </message>
    <message>
        <source>kCauseNoLongerThere</source>
        <extracomment>English: no longer there</extracomment>
        <translation>더 이상 없음</translation>
    </message>
    <message>
        <source>kWithCause</source>
        <extracomment>English: %1: %2</extracomment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>kNotPutBack</source>
        <extracomment>English: Could not be put back: something is in the way</extracomment>
        <translation>되돌리지 못함: 원래 자리에 다른 항목이 있음</translation>
    </message>
    <message>
        <source>kNotPutBackBecause</source>
        <extracomment>English: Could not be put back: %1</extracomment>
        <translation>되돌리지 못함: %1</translation>
    </message>
    <message>
        <source>kCauseJournal</source>
        <extracomment>English: journal could not be written</extracomment>
        <translation>기록을 쓸 수 없음</translation>
    </message>
    <message>
        <source>kPuttingBack</source>
        <extracomment>English: Putting back %1 of %2</extracomment>
        <translation>%2개 중 %1개 되돌리는 중</translation>
    </message>
    <message>
        <source>kFilingAgain</source>
        <extracomment>English: Filing again %1 of %2</extracomment>
        <translation>%2개 중 %1개 다시 정리하는 중</translation>
    </message>
    <message>
        <source>kJournalUnusable</source>
        <extracomment>English: Nothing was changed: the run's journal could not be used</extracomment>
        <translation>변경 없음: 이 정리의 기록을 사용할 수 없음</translation>
    </message>
    <message>
        <source>kUndone</source>
        <extracomment>English: Undone</extracomment>
        <translation>실행 취소됨</translation>
    </message>
    <message>
        <source>kStopped</source>
        <extracomment>English: Stopped</extracomment>
        <translation>중지됨</translation>
    </message>
    <message>
        <source>kNotReachedCount</source>
        <extracomment>English: %1 not reached</extracomment>
        <translation>%1개 처리 안 됨</translation>
    </message>
    <message>
        <source>kToFileCount</source>
        <extracomment>English: %1 to file</extracomment>
        <translation>%1개 정리 예정</translation>
    </message>
    <message>
        <source>kWillStayCount</source>
        <extracomment>English: %1 will stay</extracomment>
        <translation>%1개 그대로 둠</translation>
    </message>
    <message>
        <source>kPutBackCount</source>
        <extracomment>English: %1 put back</extracomment>
        <translation>%1개 되돌림</translation>
    </message>
    <message>
        <source>kNotPutBackCount</source>
        <extracomment>English: %1 not put back</extracomment>
        <translation>%1개 되돌리지 못함</translation>
    </message>
    <message>
        <source>kDropHint</source>
        <extracomment>English: Drop fonts or folders here</extracomment>
        <translation>글꼴이나 폴더를 여기에 끌어다 놓으세요</translation>
    </message>
    <message>
        <source>kAddFontsTitle</source>
        <extracomment>English: Add Fonts</extracomment>
        <translation>글꼴 추가</translation>
    </message>
    <message>
        <source>kAddFolderTitle</source>
        <extracomment>English: Add Folder</extracomment>
        <translation>폴더 추가</translation>
    </message>
    <message>
        <source>kFontFiles</source>
        <extracomment>English: Fonts</extracomment>
        <translation>글꼴</translation>
    </message>
    <message>
        <source>kAboutLicense</source>
        <extracomment>English: License: GPL-3.0-or-later. This program comes with ABSOLUTELY NO WARRANTY. This is free software, and you are welcome to redistribute it under certain conditions.</extracomment>
        <translation>라이선스: GPL-3.0-or-later. 이 프로그램은 어떠한 보증도 제공하지 않습니다. 자유 소프트웨어이며, 일정한 조건에 따라 재배포할 수 있습니다.</translation>
    </message>
    <message>
        <source>kAboutSpot</source>
        <extracomment>English: Font tool: %1</extracomment>
        <translation>글꼴 도구: %1</translation>
    </message>
    <message>
        <source>kAboutTitle</source>
        <extracomment>English: About %1</extracomment>
        <translation>%1 정보</translation>
    </message>
    <message>
        <source>kAboutPurpose</source>
        <extracomment>English: Files fonts into folders named after their families.</extracomment>
        <translation>글꼴을 패밀리 이름의 폴더로 정리합니다.</translation>
    </message>
    <message>
        <source>kAlreadyInPlaceCount</source>
        <extracomment>English: %1 already in place</extracomment>
        <translation>%1개 이미 정리됨</translation>
    </message>
    <message>
        <source>kNothingToFile</source>
        <extracomment>English: Nothing to file</extracomment>
        <translation>정리할 글꼴 없음</translation>
    </message>
    <message>
        <source>kAlreadyIn</source>
        <extracomment>English: ✓ already in %1</extracomment>
        <translation>✓ 이미 %1에 있음</translation>
    </message>
    <message>
        <source>kWillBeFiledIn</source>
        <extracomment>English: will be filed in %1</extracomment>
        <translation>%1(으)로 정리 예정</translation>
    </message>
    <message>
        <source>kFiledIn</source>
        <extracomment>English: filed in %1</extracomment>
        <translation>%1(으)로 정리됨</translation>
    </message>
    <message>
        <source>kAlreadyInWords</source>
        <extracomment>English: already in %1</extracomment>
        <translation>이미 %1에 있음</translation>
    </message>
    <message>
        <source>kWillStayBecause</source>
        <extracomment>English: will stay: %1</extracomment>
        <translation>그대로 둠: %1</translation>
    </message>
    <message>
        <source>kFontList</source>
        <extracomment>English: Fonts to file</extracomment>
        <translation>정리할 글꼴</translation>
    </message>
</context>
<context>
    <name>LocalizedMenu</name>
    <message>
        <source>kFile</source>
        <extracomment>English: &amp;File</extracomment>
        <translation>파일(&amp;F)</translation>
    </message>
    <message>
        <source>kFileClose</source>
        <extracomment>English: &amp;Close</extracomment>
        <translation>닫기(&amp;C)</translation>
    </message>
    <message>
        <source>kShowInFinder</source>
        <extracomment>English: Show in File &amp;Manager</extracomment>
        <translation>파일 관리자에서 보기(&amp;M)</translation>
    </message>
    <message>
        <source>kEdit</source>
        <extracomment>English: &amp;Edit</extracomment>
        <translation>편집(&amp;E)</translation>
    </message>
    <message>
        <source>kCut</source>
        <extracomment>English: Cu&amp;t</extracomment>
        <translation>잘라내기(&amp;T)</translation>
    </message>
    <message>
        <source>kCopy</source>
        <extracomment>English: &amp;Copy</extracomment>
        <translation>복사(&amp;C)</translation>
    </message>
    <message>
        <source>kPaste</source>
        <extracomment>English: &amp;Paste</extracomment>
        <translation>붙여넣기(&amp;P)</translation>
    </message>
    <message>
        <source>kDelete</source>
        <extracomment>English: &amp;Delete</extracomment>
        <translation>삭제(&amp;D)</translation>
    </message>
    <message>
        <source>kSelectAll</source>
        <extracomment>English: Select &amp;All</extracomment>
        <translation>모두 선택(&amp;A)</translation>
    </message>
    <message>
        <source>kFind</source>
        <extracomment>English: &amp;Find...</extracomment>
        <translation>찾기...(&amp;F)</translation>
    </message>
    <message>
        <source>kWindow</source>
        <extracomment>English: &amp;Window</extracomment>
        <translation>창(&amp;W)</translation>
    </message>
    <message>
        <source>kMinimize</source>
        <extracomment>English: Mi&amp;nimize</extracomment>
        <translation>최소화(&amp;N)</translation>
    </message>
    <message>
        <source>kZoom</source>
        <extracomment>English: Ma&amp;ximize</extracomment>
        <translation>최대화(&amp;X)</translation>
    </message>
    <message>
        <source>kBringAllToFront</source>
        <extracomment>English: &amp;Bring All to Front</extracomment>
        <translation>모두 앞으로 가져오기(&amp;B)</translation>
    </message>
    <message>
        <source>kHelp</source>
        <extracomment>English: &amp;Help</extracomment>
        <translation>도움말(&amp;H)</translation>
    </message>
    <message>
        <source>kLang</source>
        <extracomment>English: en</extracomment>
        <translation>ko</translation>
    </message>
    <message>
        <source>kAddFonts</source>
        <extracomment>English: &amp;Add Fonts…</extracomment>
        <translation>글꼴 추가…(&amp;A)</translation>
    </message>
    <message>
        <source>kAddFolder</source>
        <extracomment>English: Add &amp;Folder…</extracomment>
        <translation>폴더 추가…(&amp;F)</translation>
    </message>
    <message>
        <source>kTrashDuplicates</source>
        <extracomment>English: Move &amp;Duplicates to Trash</extracomment>
        <translation>중복 항목을 휴지통으로 이동(&amp;D)</translation>
    </message>
    <message>
        <source>kQuit</source>
        <extracomment>English: &amp;Quit</extracomment>
        <translation>종료(&amp;Q)</translation>
    </message>
    <message>
        <source>kUndo</source>
        <extracomment>English: &amp;Undo</extracomment>
        <translation>실행 취소(&amp;U)</translation>
    </message>
    <message>
        <source>kRedo</source>
        <extracomment>English: &amp;Redo</extracomment>
        <translation>다시 실행(&amp;R)</translation>
    </message>
    <message>
        <source>kUndoFiling</source>
        <extracomment>English: &amp;Undo Filing of %1 Fonts</extracomment>
        <translation>글꼴 %1개 정리 실행 취소(&amp;U)</translation>
    </message>
    <message>
        <source>kUndoFilingOne</source>
        <extracomment>English: &amp;Undo Filing of 1 Font</extracomment>
        <translation>글꼴 1개 정리 실행 취소(&amp;U)</translation>
    </message>
    <message>
        <source>kUndoTrash</source>
        <extracomment>English: &amp;Undo Move to Trash of %1 Fonts</extracomment>
        <translation>글꼴 %1개 휴지통으로 이동 실행 취소(&amp;U)</translation>
    </message>
    <message>
        <source>kUndoTrashOne</source>
        <extracomment>English: &amp;Undo Move to Trash of 1 Font</extracomment>
        <translation>글꼴 1개 휴지통으로 이동 실행 취소(&amp;U)</translation>
    </message>
    <message>
        <source>kRedoFiling</source>
        <extracomment>English: &amp;Redo Filing of %1 Fonts</extracomment>
        <translation>글꼴 %1개 정리 다시 실행(&amp;R)</translation>
    </message>
    <message>
        <source>kRedoFilingOne</source>
        <extracomment>English: &amp;Redo Filing of 1 Font</extracomment>
        <translation>글꼴 1개 정리 다시 실행(&amp;R)</translation>
    </message>
    <message>
        <source>kAbout</source>
        <extracomment>English: &amp;About %1</extracomment>
        <translation>%1 정보(&amp;A)</translation>
    </message>
    <message>
        <source>kView</source>
        <extracomment>English: &amp;View</extracomment>
        <translation>보기(&amp;V)</translation>
    </message>
    <message>
        <source>kOnlyStaying</source>
        <extracomment>English: Only Fonts That &amp;Stay</extracomment>
        <translation>그대로 둘 글꼴만 보기(&amp;S)</translation>
    </message>
    <message>
        <source>kRemoveFromList</source>
        <extracomment>English: Remove from &amp;List</extracomment>
        <translation>목록에서 제거(&amp;L)</translation>
    </message>
    <message>
        <source>kCopyPath</source>
        <extracomment>English: Copy &amp;Path</extracomment>
        <translation>경로 복사(&amp;P)</translation>
    </message>
</context>
<context>
    <name>RegExVelk</name>
    <message>
        <source>kAlert_Metacharacters</source>
        <extracomment>English: Metacharacters ^ $ \b cannot be used alone.</extracomment>
        <translation>메타 문자 ^ $ \b는 단독으로 쓸 수 없습니다.</translation>
    </message>
</context>
</TS>
