<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>QObject</name>
    <message>
        <source>%1 bytes</source>
        <translation>%1 байт</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 КБ</translation>
    </message>
    <message>
        <source>no cover picture &quot;%1&quot; in the book</source>
        <translation>в книге нет картинки обложки &quot;%1&quot;</translation>
    </message>
    <message>
        <source>the cover picture cannot be read</source>
        <translation>картинку обложки не удалось прочитать</translation>
    </message>
    <message>
        <source>not checked: %1</source>
        <translation>не проверено: %1</translation>
    </message>
    <message>
        <source>header not well-formed</source>
        <translation>заголовок — не правильно построенный XML</translation>
    </message>
    <message>
        <source>header valid</source>
        <translation>заголовок соответствует схеме</translation>
    </message>
    <message>
        <source>header: 1 schema problem</source>
        <translation>заголовок: 1 нарушение схемы</translation>
    </message>
    <message>
        <source>header: %1 schema problems</source>
        <translation>заголовок: нарушений схемы — %1</translation>
    </message>
    <message>
        <source>not well-formed</source>
        <translation>не правильно построенный XML</translation>
    </message>
    <message>
        <source>valid</source>
        <translation>соответствует схеме</translation>
    </message>
    <message>
        <source>1 schema problem</source>
        <translation>1 нарушение схемы</translation>
    </message>
    <message>
        <source>%1 schema problems</source>
        <translation>нарушений схемы — %1</translation>
    </message>
</context>
<context>
    <name>pellimore::BatchRowsModel</name>
    <message>
        <source>saved</source>
        <translation>сохранена</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>пропущена</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>ошибка</translation>
    </message>
    <message>
        <source>to skip</source>
        <translation>будет пропущена</translation>
    </message>
    <message>
        <source>to save</source>
        <translation>будет сохранена</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Книга</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Куда</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Итог</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Причина</translation>
    </message>
</context>
<context>
    <name>pellimore::BatchRunWindow</name>
    <message>
        <source>Elapsed: %1:%2</source>
        <translation>Прошло: %1:%2</translation>
    </message>
    <message>
        <source>Batch run</source>
        <translation>Пакетная обработка</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Запустить</translation>
    </message>
    <message>
        <source>Write characters the output encoding lacks as &quot;?&quot;</source>
        <translation>Записывать символы, которых нет в кодировке, как «?»</translation>
    </message>
    <message>
        <source>Without it, such books are skipped and listed</source>
        <translation>Без этого такие книги пропускаются и перечисляются в итогах</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Просмотр</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Остановить</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Ход работы</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Итоги</translation>
    </message>
    <message>
        <source>in their own folders</source>
        <translation>в их же папки</translation>
    </message>
    <message>
        <source>into %1</source>
        <translation>в %1</translation>
    </message>
    <message>
        <source>Batch run: %1 of %2 books saved %3</source>
        <translation>Пакетная обработка: сохранено книг — %1 из %2, %3</translation>
    </message>
    <message>
        <source>; stopped by a failure at %1: %2</source>
        <translation>; остановлена ошибкой на %1: %2</translation>
    </message>
    <message>
        <source>; stopped by the user</source>
        <translation>; остановлена пользователем</translation>
    </message>
    <message>
        <source>, %1 not processed</source>
        <translation>, не обработано: %1</translation>
    </message>
    <message>
        <source>Book %1 of %2</source>
        <translation>Книга %1 из %2</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Фильтр</translation>
    </message>
    <message>
        <source>Skip books whose target is another existing file</source>
        <translation>Пропускать книги, чей целевой файл уже есть</translation>
    </message>
    <message>
        <source>Without it, such files are replaced and listed</source>
        <translation>Без этого такие файлы заменяются и перечисляются</translation>
    </message>
    <message>
        <source>Save as CSV...</source>
        <translation>Сохранить как CSV...</translation>
    </message>
    <message>
        <source>Previewing %1 books...</source>
        <translation>Просмотр %1 книг...</translation>
    </message>
    <message>
        <source>Preview of %1 books done</source>
        <translation>Просмотр %1 книг закончен</translation>
    </message>
    <message>
        <source>Previewed %1 of %2 books</source>
        <translation>Просмотрено %1 из %2 книг</translation>
    </message>
    <message>
        <source>Preview stopped at %1 of %2 books</source>
        <translation>Просмотр остановлен на %1 из %2 книг</translation>
    </message>
    <message>
        <source>replaced an existing file</source>
        <translation>заменён прежний файл</translation>
    </message>
    <message>
        <source>To save: %1, to skip: %2</source>
        <translation>Будет сохранено: %1, пропущено: %2</translation>
    </message>
    <message>
        <source>, not previewed yet: %1</source>
        <translation>, ещё не просмотрено: %1</translation>
    </message>
    <message>
        <source>Saved: %1, skipped: %2, failed: %3</source>
        <translation>Сохранено: %1, пропущено: %2, ошибок: %3</translation>
    </message>
    <message>
        <source>Save as CSV</source>
        <translation>Сохранить как CSV</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>Файлы CSV (*.csv);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Не удалось записать %1: %2</translation>
    </message>
</context>
<context>
    <name>pellimore::CommonListPageWidget</name>
    <message>
        <source>done</source>
        <translation>готово</translation>
    </message>
    <message>
        <source>Scan ended early: %1</source>
        <translation>Поиск прерван: %1</translation>
    </message>
</context>
<context>
    <name>pellimore::CoreText</name>
    <message>
        <source>Saved to %1; the archive %2 was left as it was</source>
        <translation>Сохранено в %1; архив %2 оставлен как был</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Сохранено в %1</translation>
    </message>
    <message>
        <source>Not saved: cancelled</source>
        <translation>Не сохранено: отменено</translation>
    </message>
    <message>
        <source>Not saved: %1 characters would be written as &quot;?&quot;</source>
        <translation>Не сохранено: символов, которые записались бы как «?»: %1</translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation>Не сохранено: %1</translation>
    </message>
    <message>
        <source>No book is open: nothing was saved</source>
        <translation>Книга не открыта: ничего не сохранено</translation>
    </message>
    <message>
        <source>No book is open</source>
        <translation>Книга не открыта</translation>
    </message>
    <message>
        <source>done</source>
        <translation>готово</translation>
    </message>
    <message>
        <source>Empty path</source>
        <translation>Пустой путь</translation>
    </message>
    <message>
        <source>Dir %1 not found</source>
        <translation>Папка %1 не найдена</translation>
    </message>
    <message>
        <source>%1 not found</source>
        <translation>%1 не найдено</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Подтверждение</translation>
    </message>
    <message>
        <source>Books: %1, saved: %2, skipped: %3, not processed: %4</source>
        <translation>Книг: %1, сохранено: %2, пропущено: %3, не обработано: %4</translation>
    </message>
    <message>
        <source>Books: %1, saved: %2, skipped: %3</source>
        <translation>Книг: %1, сохранено: %2, пропущено: %3</translation>
    </message>
    <message>
        <source>saved: %1 -&gt; %2</source>
        <translation>сохранено: %1 -&gt; %2</translation>
    </message>
    <message>
        <source>skipped (%1): %2 -&gt; %3</source>
        <translation>пропущено (%1): %2 -&gt; %3</translation>
    </message>
    <message>
        <source>skipped (%1): %2</source>
        <translation>пропущено (%1): %2</translation>
    </message>
    <message>
        <source>Stopped by a failure at %1: %2</source>
        <translation>Остановлено ошибкой на %1: %2</translation>
    </message>
    <message>
        <source>Stopped by the user.</source>
        <translation>Остановлено пользователем.</translation>
    </message>
    <message>
        <source>saved</source>
        <translation>сохранено</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>нет файла</translation>
    </message>
    <message>
        <source>not a book</source>
        <translation>не книга</translation>
    </message>
    <message>
        <source>empty target</source>
        <translation>пустое имя</translation>
    </message>
    <message>
        <source>collision</source>
        <translation>совпадает с другой</translation>
    </message>
    <message>
        <source>not read whole</source>
        <translation>прочитана не целиком</translation>
    </message>
    <message>
        <source>changed on disk</source>
        <translation>изменена на диске</translation>
    </message>
    <message>
        <source>characters lost as ?</source>
        <translation>символы потеряются как ?</translation>
    </message>
    <message>
        <source>not a file</source>
        <translation>не файл</translation>
    </message>
    <message>
        <source>no permission</source>
        <translation>нет доступа</translation>
    </message>
    <message>
        <source>damaged archive</source>
        <translation>повреждённый архив</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>слишком большой</translation>
    </message>
    <message>
        <source>read error</source>
        <translation>ошибка чтения</translation>
    </message>
    <message>
        <source>cannot be written whole</source>
        <translation>нельзя записать целиком</translation>
    </message>
    <message>
        <source>target exists</source>
        <translation>файл уже есть</translation>
    </message>
    <message>
        <source>replaced: %1</source>
        <translation>заменён: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not saved: the markup opened at line %2 is never closed.</source>
        <translation>&quot;%1&quot; не сохранён: разметка, открытая в строке %2, нигде не закрыта.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not saved: it has no body: what follows its description from line %2 would be lost.</source>
        <translation>&quot;%1&quot; не сохранён: в книге нет body, и всё, что идёт после описания со строки %2, пропало бы.</translation>
    </message>
    <message>
        <source>Header not read whole, the book will not be saved: the markup opened at line %1 is never closed</source>
        <translation>Заголовок прочитан не целиком, книга не будет сохранена: разметка, открытая в строке %1, нигде не закрыта</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists. Replace it?</source>
        <translation>&quot;%1&quot; уже существует. Заменить?</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>ошибка</translation>
    </message>
    <message>
        <source>replaces an existing file</source>
        <translation>заменит прежний файл</translation>
    </message>
</context>
<context>
    <name>pellimore::CoverView</name>
    <message>
        <source>Save cover as...</source>
        <translation>Сохранить как...</translation>
    </message>
    <message>
        <source>no cover</source>
        <translation>обложки нет</translation>
    </message>
    <message>
        <source>%1 × %2 px, %3</source>
        <translation>%1 × %2 пикс., %3</translation>
    </message>
</context>
<context>
    <name>pellimore::DescriptionPageWidget</name>
    <message>
        <source>The document author recorded in the book</source>
        <translation>Автор документа, записанный в книге</translation>
    </message>
    <message>
        <source>You as document author: added to the book&apos;s document authors or put in their place when saving, as Add, Replace or Ignore says</source>
        <translation>Вы как автор документа: при сохранении добавляетесь к авторам документа или заменяете их — как выбрано: «Добавить», «Заменить» или «Не менять»</translation>
    </message>
    <message>
        <source>On saving, add the new author to the document authors</source>
        <translation>При сохранении добавить нового автора к авторам документа</translation>
    </message>
    <message>
        <source>On saving, put the new author in place of the document authors</source>
        <translation>При сохранении заменить авторов документа новым автором</translation>
    </message>
    <message>
        <source>Leave the document authors as they are</source>
        <translation>Оставить авторов документа как есть</translation>
    </message>
    <message>
        <source>The document&apos;s date as day, month and year</source>
        <translation>Дата документа: день, месяц и год</translation>
    </message>
    <message>
        <source>The document&apos;s date as the book shows it, in words or numbers</source>
        <translation>Дата документа так, как её показывает книга, словами или числами</translation>
    </message>
</context>
<context>
    <name>pellimore::FieldRules</name>
    <message>
        <source>Confirm</source>
        <translation>Подтверждение</translation>
    </message>
    <message>
        <source>Fill ID?</source>
        <translation>Заполнить ID?</translation>
    </message>
    <message>
        <source>Invalid input value.  Use escape key to abandon changes</source>
        <translation>Неверное значение. Клавиша Esc отменяет изменения</translation>
    </message>
    <message>
        <source>date is wrong</source>
        <translation>неверная дата</translation>
    </message>
    <message>
        <source>Replace ID?</source>
        <translation>Заменить ID?</translation>
    </message>
</context>
<context>
    <name>pellimore::FilesPageWidget</name>
    <message>
        <source>All supported files (*.fb2;*.zip;*.fbz)</source>
        <translation>Все поддерживаемые файлы (*.fb2;*.zip;*.fbz)</translation>
    </message>
    <message>
        <source>Fiction Book files (*.fb2)</source>
        <translation>Файлы книг FB2 (*.fb2)</translation>
    </message>
    <message>
        <source>Zip files (*.zip;*.fbz)</source>
        <translation>Архивы Zip (*.zip;*.fbz)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Все файлы (*.*)</translation>
    </message>
</context>
<context>
    <name>pellimore::ModalDialogs</name>
    <message>
        <source>Discard</source>
        <translation>Не сохранять</translation>
    </message>
</context>
<context>
    <name>pellimore::NameTemplateField</name>
    <message>
        <source>Template:</source>
        <translation>Шаблон:</translation>
    </message>
    <message>
        <source>Folders and name from the header: {author}, {authors}, {title}, {series}, {number} or {number:02}, {genre}, {lang}, {year}; &quot;/&quot; starts a folder. Empty fields drop out with their separators.</source>
        <translation>Папки и имя из заголовка: {author}, {authors}, {title}, {series}, {number} или {number:02}, {genre}, {lang}, {year}; &quot;/&quot; начинает папку. Пустые поля выпадают вместе с разделителями.</translation>
    </message>
    <message>
        <source>Latin letters</source>
        <translation>Латиницей</translation>
    </message>
</context>
<context>
    <name>pellimore::SchemaProblemsWindow</name>
    <message>
        <source>Schema check</source>
        <translation>Проверка по схеме</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Строка</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Нарушение</translation>
    </message>
    <message>
        <source>A series number is not a whole number</source>
        <translation>Номер в серии — не целое число</translation>
    </message>
    <message>
        <source>A date value is not a plain date (yyyy-mm-dd)</source>
        <translation>Значение даты — не простая дата (гггг-мм-дд)</translation>
    </message>
    <message>
        <source>A genre code is not in the schema&apos;s list</source>
        <translation>Кода жанра нет в списке схемы</translation>
    </message>
    <message>
        <source>An element is out of order, unknown here, or a required one is missing</source>
        <translation>Элемент стоит не на своём месте, здесь неизвестен, или нет обязательного</translation>
    </message>
    <message>
        <source>Other problems</source>
        <translation>Прочие нарушения</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>pellimore::SeriesTable</name>
    <message>
        <source>Series</source>
        <translation>Серия</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Номер</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Add a series</source>
        <translation>Добавить серию</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Remove the chosen series and those nested in it</source>
        <translation>Удалить выбранную серию и вложенные в неё</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Выше</translation>
    </message>
    <message>
        <source>Move the chosen series up</source>
        <translation>Передвинуть выбранную серию выше</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Ниже</translation>
    </message>
    <message>
        <source>Move the chosen series down</source>
        <translation>Передвинуть выбранную серию ниже</translation>
    </message>
</context>
<context>
    <name>pellimore::SettingsPageWidget</name>
    <message>
        <source>Thai</source>
        <translation>тайская</translation>
    </message>
    <message>
        <source>Central European</source>
        <translation>центральноевропейская</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <translation>кириллица</translation>
    </message>
    <message>
        <source>Western European</source>
        <translation>западноевропейская</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>греческая</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>турецкая</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>иврит</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>арабская</translation>
    </message>
    <message>
        <source>Baltic</source>
        <translation>балтийская</translation>
    </message>
    <message>
        <source>Vietnamese</source>
        <translation>вьетнамская</translation>
    </message>
    <message>
        <source>Single-byte page for ANSI saves</source>
        <translation>Однобайтовая кодировка для сохранения в ANSI</translation>
    </message>
    <message>
        <source>UTF-8 (Unicode)</source>
        <translation>UTF-8 (Юникод)</translation>
    </message>
</context>
<context>
    <name>pellimore::TAboutBox</name>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Product Name :</source>
        <translation>Программа:</translation>
    </message>
    <message>
        <source>Version :</source>
        <translation>Версия:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>pellimore::TFGenreList</name>
    <message>
        <source>Genre</source>
        <translation>Жанр</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Отбор</translation>
    </message>
    <message>
        <source>Genres of the book:</source>
        <translation>Жанры книги:</translation>
    </message>
    <message>
        <source>Ok (F3)</source>
        <translation>ОК (F3)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Add to doc</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>pellimore::TForm1</name>
    <message>
        <source>Cannot open &quot;%1&quot;: there is no such file.</source>
        <translation>Не удаётся открыть «%1»: такого файла нет.</translation>
    </message>
    <message>
        <source>No book is open: nothing was saved</source>
        <translation>Книга не открыта: ничего не сохранено</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>Zip archives (*.zip);;All files (*.*)</source>
        <translation>Архивы Zip (*.zip);;Все файлы (*.*)</translation>
    </message>
    <message>
        <source>FictionBook files (*.fb2);;All files (*.*)</source>
        <translation>Файлы книг FB2 (*.fb2);;Все файлы (*.*)</translation>
    </message>
    <message>
        <source>Not saved: cancelled</source>
        <translation>Не сохранено: отменено</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>Сохранить изменения</translation>
    </message>
    <message>
        <source>Save changes to &quot;%1&quot;?</source>
        <translation>Сохранить изменения в «%1»?</translation>
    </message>
    <message>
        <source>Language file not written: </source>
        <translation>Языковой файл не записан: </translation>
    </message>
    <message>
        <source>Language file written to </source>
        <translation>Языковой файл записан в </translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>FictionBook books (*.fb2 *.fb2.zip *.fbz *.zip);;All files (*)</source>
        <translation>Книги FB2 (*.fb2 *.fb2.zip *.fbz *.zip);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Batch list not saved</source>
        <translation>Пакетный список не сохранён</translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation>Сохранить в файл</translation>
    </message>
    <message>
        <source>Text Files (*.txt);;All Files (*.*)</source>
        <translation>Текстовые файлы (*.txt);;Все файлы (*.*)</translation>
    </message>
    <message>
        <source>: cancelled</source>
        <translation>: отменено</translation>
    </message>
    <message>
        <source>Batch list saved to %1</source>
        <translation>Пакетный список сохранён в %1</translation>
    </message>
    <message>
        <source>: &quot;%1&quot; was kept</source>
        <translation>: «%1» оставлен как был</translation>
    </message>
    <message>
        <source>Batch list not read</source>
        <translation>Пакетный список не прочитан</translation>
    </message>
    <message>
        <source>Open from file</source>
        <translation>Открыть из файла</translation>
    </message>
    <message>
        <source>Text Files (*.txt);;All files (*.*)</source>
        <translation>Текстовые файлы (*.txt);;Все файлы (*.*)</translation>
    </message>
    <message>
        <source>Batch list read from %1: 1 entry</source>
        <translation>Пакетный список прочитан из %1: 1 строка</translation>
    </message>
    <message numerus="yes">
        <source>Batch list read from %1: %n entries</source>
        <translation>
            <numerusform>Пакетный список прочитан из %1: %n строка</numerusform>
            <numerusform>Пакетный список прочитан из %1: %n строки</numerusform>
            <numerusform>Пакетный список прочитан из %1: %n строк</numerusform>
        </translation>
    </message>
    <message>
        <source>The batch list is empty: nothing to run</source>
        <translation>Пакетный список пуст: обрабатывать нечего</translation>
    </message>
    <message>
        <source>Working code page</source>
        <translation>Рабочая кодовая страница</translation>
    </message>
    <message>
        <source>Character set of the header fields; a save in the code page names its encoding (DEFAULT_CHARSET: the system&apos;s)</source>
        <translation>Набор символов полей заголовка; при сохранении в кодовой странице по нему пишется название кодировки (DEFAULT_CHARSET — системный)</translation>
    </message>
    <message>
        <source>Keep the ANSI / utf-8 choice for every book, whatever encoding a book declares</source>
        <translation>Сохранять выбор ANSI / utf-8 для всех книг, какую бы кодировку ни объявляла книга</translation>
    </message>
    <message>
        <source>Save the book packed into a zip archive</source>
        <translation>Сохранять книгу упакованной в архив Zip</translation>
    </message>
    <message>
        <source>Save in the working single-byte code page</source>
        <translation>Сохранять в рабочей однобайтовой кодовой странице</translation>
    </message>
    <message>
        <source>Save as UTF-8</source>
        <translation>Сохранять в UTF-8</translation>
    </message>
    <message>
        <source>File %1 not found.</source>
        <translation>Файл %1 не найден.</translation>
    </message>
    <message>
        <source>No program is set to open %1: choose one for this file type in the desktop&apos;s settings</source>
        <translation>Нет программы для открытия %1: выберите её для этого типа файлов в настройках рабочего стола</translation>
    </message>
    <message>
        <source>Check against schema</source>
        <translation>Проверить по схеме</translation>
    </message>
    <message>
        <source>Cannot be used: %1</source>
        <translation>Нельзя использовать: %1</translation>
    </message>
    <message>
        <source>Example: open a book to see its name</source>
        <translation>Пример: откройте книгу, чтобы увидеть её имя</translation>
    </message>
    <message>
        <source>Example: %1</source>
        <translation>Пример: %1</translation>
    </message>
    <message>
        <source>Save cover as</source>
        <translation>Сохранить обложку как</translation>
    </message>
    <message>
        <source>Pictures (*.jpg *.jpeg *.png);;All files (*.*)</source>
        <translation>Картинки (*.jpg *.jpeg *.png);;Все файлы (*.*)</translation>
    </message>
    <message>
        <source>Cover not saved: %1</source>
        <translation>Обложка не сохранена: %1</translation>
    </message>
    <message>
        <source>Cover saved to %1</source>
        <translation>Обложка сохранена в %1</translation>
    </message>
    <message>
        <source>No book is open: nothing to check</source>
        <translation>Книга не открыта: проверять нечего</translation>
    </message>
    <message>
        <source>Checking %1 against the schema</source>
        <translation>Проверка %1 по схеме</translation>
    </message>
    <message>
        <source>Schema check of %1: %2</source>
        <translation>Проверка %1 по схеме: %2</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
</context>
<context>
    <name>pellimore::TForm4</name>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>The help file %1 cannot be read: %2</source>
        <translation>Не удаётся прочитать файл справки %1: %2</translation>
    </message>
</context>
<context>
    <name>pellimore::TfViewHeader</name>
    <message>
        <source>View Header</source>
        <translation>Просмотр заголовка</translation>
    </message>
</context>
<context>
    <name>pellimore::TfViewLog</name>
    <message>
        <source>Log</source>
        <translation>Журнал</translation>
    </message>
</context>
</TS>
