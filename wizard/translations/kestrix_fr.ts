<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="fr_FR">
<context>
    <name>AboutDialog</name>
    <message>
        <location filename="../AboutDialog.cpp" line="11" />
        <source>About Kestrix 2018</source>
        <translation>About Kestrix 2018</translation>
    </message>
    <message>
        <location filename="../AboutDialog.cpp" line="17" />
        <source>Drawings to pictures, build %1</source>
        <translation>Des dessins aux images, version %1</translation>
    </message>
</context>
<context>
    <name>ConversionWizard</name>
    <message>
        <location filename="../ConversionWizard.cpp" line="28" />
        <source>Kestrix Converter 2018</source>
        <translation>Kestrix Converter 2018</translation>
    </message>
    <message>
        <location filename="../ConversionWizard.cpp" line="45" />
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <location filename="../ConversionWizard.cpp" line="59" />
        <source>&amp;About</source>
        <translation>&amp;A propos</translation>
    </message>
    <message>
        <location filename="../ConversionWizard.cpp" line="85" />
        <location filename="../ConversionWizard.cpp" line="100" />
        <source>The configuration file %1 could not be written.</source>
        <translation>Le fichier de configuration %1 n'a pas pu être écrit.</translation>
    </message>
    <message>
        <location filename="../ConversionWizard.cpp" line="89" />
        <source>Save the configuration file?</source>
        <translation>Enregistrer le fichier de configuration ?</translation>
    </message>
    <message>
        <location filename="../ConversionWizard.cpp" line="137" />
        <source>The help file %1 is missing.</source>
        <translation>Le fichier d'aide %1 est introuvable.</translation>
    </message>
</context>
<context>
    <name>FontSettingPage</name>
    <message>
        <location filename="../FontSettingPage.cpp" line="19" />
        <source>Shx fonts directories:</source>
        <translation>Répertoire polices SHX:</translation>
    </message>
    <message>
        <location filename="../FontSettingPage.cpp" line="23" />
        <location filename="../FontSettingPage.cpp" line="62" />
        <source>SHX fonts directories</source>
        <translation>SHX fonts directories</translation>
    </message>
    <message>
        <location filename="../FontSettingPage.cpp" line="25" />
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <location filename="../FontSettingPage.cpp" line="26" />
        <source>Remove</source>
        <translation>Enlever</translation>
    </message>
    <message>
        <location filename="../FontSettingPage.cpp" line="29" />
        <source>Use true type fonts</source>
        <translation>Utiliser police True Type</translation>
    </message>
    <message>
        <location filename="../FontSettingPage.cpp" line="42" />
        <source>Font Path (Step 5/7)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../FontSettingPage.cpp" line="43" />
        <source>Please add shx font path</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>InputAreaPage</name>
    <message>
        <location filename="../InputAreaPage.cpp" line="19" />
        <source>Area</source>
        <translation>Aire de conversion</translation>
    </message>
    <message>
        <location filename="../InputAreaPage.cpp" line="21" />
        <source>Zoom Extents</source>
        <translation>Zoom étendu</translation>
    </message>
    <message>
        <location filename="../InputAreaPage.cpp" line="21" />
        <source>Last saved view</source>
        <translation>Dernière vue enregistrée</translation>
    </message>
    <message>
        <location filename="../InputAreaPage.cpp" line="21" />
        <source>Zoom All</source>
        <translation>Zoom tout</translation>
    </message>
    <message>
        <location filename="../InputAreaPage.cpp" line="23" />
        <source>Layout</source>
        <translation>Présentation</translation>
    </message>
    <message>
        <location filename="../InputAreaPage.cpp" line="25" />
        <source>Model space</source>
        <translation>Espace objet</translation>
    </message>
    <message>
        <location filename="../InputAreaPage.cpp" line="25" />
        <source>Paper space</source>
        <translation>Espace papier</translation>
    </message>
    <message>
        <location filename="../InputAreaPage.cpp" line="25" />
        <source>Active layout</source>
        <translation>Présentation courante</translation>
    </message>
    <message>
        <location filename="../InputAreaPage.cpp" line="26" />
        <source>Output by Layout Name</source>
        <translation>Sélectionner une présentation</translation>
    </message>
    <message>
        <location filename="../InputAreaPage.cpp" line="26" />
        <source>All Layout</source>
        <translation>Toutes les présentations</translation>
    </message>
    <message>
        <location filename="../InputAreaPage.cpp" line="28" />
        <source>Layout Name</source>
        <translation>Nom présentation</translation>
    </message>
    <message>
        <location filename="../InputAreaPage.cpp" line="51" />
        <source>Input options (Step 2/7)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../InputAreaPage.cpp" line="52" />
        <source>Please select layout and zoom options</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../InputAreaPage.cpp" line="100" />
        <source>The layout name is empty !</source>
        <translation>Veuillez préciser un nom de présentation !</translation>
    </message>
</context>
<context>
    <name>InputFilePage</name>
    <message>
        <location filename="../InputFilePage.cpp" line="19" />
        <source>I only want to convert a single file</source>
        <translation>Convertir un fichier uniquement</translation>
    </message>
    <message>
        <location filename="../InputFilePage.cpp" line="20" />
        <source>Include subdirectory</source>
        <translation>Inclure sous répertoire(s)</translation>
    </message>
    <message>
        <location filename="../InputFilePage.cpp" line="23" />
        <source>Select a folder or file :</source>
        <translation>Sélectionner un fichier ou un dossier:</translation>
    </message>
    <message>
        <location filename="../InputFilePage.cpp" line="25" />
        <source>&amp;Browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <location filename="../InputFilePage.cpp" line="28" />
        <source>Input File Type</source>
        <translation>Type fichier source</translation>
    </message>
    <message>
        <location filename="../InputFilePage.cpp" line="29" />
        <source>DWG Files</source>
        <translation>Fichier DWG</translation>
    </message>
    <message>
        <location filename="../InputFilePage.cpp" line="30" />
        <source>DXF Files</source>
        <translation>Fichier DXF</translation>
    </message>
    <message>
        <location filename="../InputFilePage.cpp" line="31" />
        <source>DWF Files</source>
        <translation>Fichier DWF</translation>
    </message>
    <message>
        <location filename="../InputFilePage.cpp" line="53" />
        <source>Input Files (Setp 1/7)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../InputFilePage.cpp" line="54" />
        <source>Please select a folder or file to be converted</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../InputFilePage.cpp" line="89" />
        <source>Drawings (*.dwg *.dxf *.dwf)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../InputFilePage.cpp" line="90" />
        <source>(*.*)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../InputFilePage.cpp" line="93" />
        <source>Select the folder you want convert to:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../InputFilePage.cpp" line="104" />
        <source>Please press \"Browse\" to select a file/folder to be converted!</source>
        <translation>Veuillez presser\"Parcourir\" et sélectionner un fichier/dossier à convertir ! </translation>
    </message>
</context>
<context>
    <name>OutFormatPage</name>
    <message>
        <location filename="../OutFormatPage.cpp" line="39" />
        <source>File Format</source>
        <translation>Format cible</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="41" />
        <source>BMP (*.bmp)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="41" />
        <source>JPEG (*.jpg)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="41" />
        <source>GIF (*.gif)--Recommended</source>
        <translation>GIF (*.gif)--Recommand</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="42" />
        <source>PNG (*.png)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="42" />
        <source>TIFF (*.tif)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="42" />
        <source>MetaFile (*.wmf)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="43" />
        <source>MetaFile (*.emf)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="45" />
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="47" />
        <source>LZW</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="47" />
        <source>CCITT Group 4 (2d) FAX</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="47" />
        <source>CCITT Group 3 (1d) FAX</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="48" />
        <source>CCITT Group 3 (1d) modified Huffman</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="48" />
        <source>packBits</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="49" />
        <source>Default</source>
        <translation>Défaut</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="53" />
        <source>Resolution</source>
        <translation>Résolution</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="56" />
        <source>DPI</source>
        <translation>DPI</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="57" />
        <source>Output with pixel</source>
        <translation>Entrer dimensions en pixels</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="59" />
        <source>Width mm</source>
        <translation>Largeur mm</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="62" />
        <source>Height mm</source>
        <translation>Hauteur mm</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="65" />
        <source>Width pixel</source>
        <translation>Largeur px</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="68" />
        <source>Height pixel</source>
        <translation>Hauteur px</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="72" />
        <source>Color Options</source>
        <translation>Couleurs</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="74" />
        <source>Color Depth</source>
        <translation>Couleur cible</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="76" />
        <source>256 Colors/True Colors</source>
        <translation>256 couleurs / True colors</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="76" />
        <source>256Gray</source>
        <translation>256 niveaux de gris</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="76" />
        <source>White/Black</source>
        <translation>Noir &amp; Blanc</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="78" />
        <source>Backgroud</source>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="80" />
        <source>Black</source>
        <translation>Noir</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="80" />
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="80" />
        <source>Yellow</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="80" />
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="80" />
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="81" />
        <source>Blue</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="81" />
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="81" />
        <source>White</source>
        <translation>Blanc</translation>
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="111" />
        <source>Output Options (Step 3/7)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="112" />
        <source>Please select output file format and image size</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../OutFormatPage.cpp" line="201" />
        <location filename="../OutFormatPage.cpp" line="204" />
        <source>Please enter an integer.</source>
        <translation>Veuillez entrer un nombre entier.</translation>
    </message>
</context>
<context>
    <name>OutputFileNamePage</name>
    <message>
        <location filename="../OutputFileNamePage.cpp" line="19" />
        <source>Output Folder:</source>
        <translation>Répertoire cible</translation>
    </message>
    <message>
        <location filename="../OutputFileNamePage.cpp" line="22" />
        <source>&amp;Browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <location filename="../OutputFileNamePage.cpp" line="25" />
        <source>Output File Name:</source>
        <translation>Nom du fichier cible</translation>
    </message>
    <message>
        <location filename="../OutputFileNamePage.cpp" line="27" />
        <source>Same as the drawing name with diffrent extension name
 e.g.  drawing1.dwg --&gt;drawing1.jpg</source>
        <translation>Idem fichier source avec une extension différente, par exemple dessin.dwg = dessin.jpg</translation>
    </message>
    <message>
        <location filename="../OutputFileNamePage.cpp" line="30" />
        <source>Drawing name plus a postfix. e.g. drawing.dwg --&gt;drawing120x80.gif</source>
        <translation>Idem fichier source avec un suffixe, par exemple dessin.dwg = dessin120x80.gif</translation>
    </message>
    <message>
        <location filename="../OutputFileNamePage.cpp" line="44" />
        <source>Output Folder (Step 6/7)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../OutputFileNamePage.cpp" line="45" />
        <source>Please select a folder for output files</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../OutputFileNamePage.cpp" line="62" />
        <source>Output directories:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../OutputFileNamePage.cpp" line="71" />
        <source>Please press \"Browse\" to select a output folder !</source>
        <translation>Veuillez presser\"Parcourir\" et sélectionner un dossier cible !</translation>
    </message>
</context>
<context>
    <name>PageExchange</name>
    <message>
        <location filename="../PageExchange.cpp" line="20" />
        <source>Please enter an integer between %1 and %2.</source>
        <translation>Veuillez entrer un nombre entier entre %1 et %2.</translation>
    </message>
    <message>
        <location filename="../PageExchange.cpp" line="26" />
        <source>Please enter a number between %1 and %2.</source>
        <translation>Veuillez entrer un nombre entre %1 et %2.</translation>
    </message>
</context>
<context>
    <name>PasswordDialog</name>
    <message>
        <location filename="../PasswordDialog.cpp" line="9" />
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <location filename="../PasswordDialog.cpp" line="11" />
        <source>Enter password for the drawing:</source>
        <translation>Enter password for the drawing:</translation>
    </message>
</context>
<context>
    <name>PenSettingPage</name>
    <message>
        <location filename="../PenSettingPage.cpp" line="27" />
        <location filename="../PenSettingPage.cpp" line="35" />
        <source>Pen Color</source>
        <translation>Couleur plume</translation>
    </message>
    <message>
        <location filename="../PenSettingPage.cpp" line="38" />
        <source>Pen Width</source>
        <translation>Epaisseur de plume</translation>
    </message>
    <message>
        <location filename="../PenSettingPage.cpp" line="45" />
        <source>Modify</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <location filename="../PenSettingPage.cpp" line="47" />
        <source>Use cad default lineweight.</source>
        <translation>Utiliser les épaisseurs de ligne du dessin par défaut.</translation>
    </message>
    <message>
        <location filename="../PenSettingPage.cpp" line="65" />
        <source>Pen Width (Setp 4/7)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../PenSettingPage.cpp" line="66" />
        <source>Please set pens' width</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../WelcomePage.cpp" line="15" />
        <source>Covert Configuration file (*.kxc)</source>
        <translation>Covert Configuration file (*.kxc)</translation>
    </message>
    <message>
        <location filename="../WelcomePage.cpp" line="16" />
        <source>All Files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
</context>
<context>
    <name>WelcomePage</name>
    <message>
        <location filename="../WelcomePage.cpp" line="32" />
        <source>Welcome To Use Brevane Kestrix Converter 2018</source>
        <translation>Bienvenue dans
       Brevane  Kestrix Converter 2018</translation>
    </message>
    <message>
        <location filename="../WelcomePage.cpp" line="40" />
        <source>This wizard will guide you to convert dwg/dxf files to bmp, jpg, tif, gif,png files.</source>
        <translation>Ce wizard va vous guider lors de la conversion de vos fichiers DWG et DXF en fichiers BMP, JPG, TIF, GIF et PNG.</translation>
    </message>
    <message>
        <location filename="../WelcomePage.cpp" line="41" />
        <source>* Start converting DWG/DXF to image files:
A configuration file (*.kxc) will record your settings, please choose to create a new configuration file, or open up an previously saved configuration file.</source>
        <translation>Pour commencer vous devez ouvrir un fichier de configuration. Si ce fichier existe déjà, sélectionnez-le. Cliquez sur « Démarrer une nouvelle configuration » afin de créer un nouveau fichier.</translation>
    </message>
    <message>
        <location filename="../WelcomePage.cpp" line="50" />
        <source>Create new configuration</source>
        <translation>Démarrer une nouvelle configuration</translation>
    </message>
    <message>
        <location filename="../WelcomePage.cpp" line="51" />
        <source>Open an existing configuration file(*.kxc)</source>
        <translation>Ouvrir un fichier de configuration existant (*.kxc)</translation>
    </message>
    <message>
        <location filename="../WelcomePage.cpp" line="56" />
        <source>&amp;Browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <location filename="../WelcomePage.cpp" line="95" />
        <source>Please press \"Browse\" to select a convert configuration file(*.kxc) first!</source>
        <translation>Veuillez presser\"Parcourir\" et sélectionner en premier un fichier de configuration de conversion (*.kxc) !</translation>
    </message>
</context>
<context>
    <name>WizardFinishPage</name>
    <message>
        <location filename="../WizardFinishPage.cpp" line="32" />
        <source>Please press "Convert Now"  to begin to convert...</source>
        <translation>Veuillez presser « Convertir! » afin de démarrer la conversion…</translation>
    </message>
    <message>
        <location filename="../WizardFinishPage.cpp" line="44" />
        <source>Convert Now!</source>
        <translation>Convertir!</translation>
    </message>
    <message>
        <location filename="../WizardFinishPage.cpp" line="45" />
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <location filename="../WizardFinishPage.cpp" line="47" />
        <source>&amp;Open Output Folder</source>
        <translation>Ouvrir répertoire cible</translation>
    </message>
    <message>
        <location filename="../WizardFinishPage.cpp" line="76" />
        <source>Conversion stopped</source>
        <translation>Conversion arrêtée</translation>
    </message>
    <message>
        <location filename="../WizardFinishPage.cpp" line="76" />
        <source>Conversion done</source>
        <translation>Conversion terminée</translation>
    </message>
    <message>
        <location filename="../WizardFinishPage.cpp" line="77" />
        <source>: %1 converted, %2 failed</source>
        <translation> : %1 converti(s), %2 en échec</translation>
    </message>
    <message>
        <location filename="../WizardFinishPage.cpp" line="86" />
        <source>Build (Step 7/7)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../WizardFinishPage.cpp" line="87" />
        <source>Press "Convert Now" to begin to convert...</source>
        <translation type="unfinished" />
    </message>
    <message>
        <location filename="../WizardFinishPage.cpp" line="123" />
        <source>Stopping after the current drawing...</source>
        <translation>Arrêt après le dessin en cours…</translation>
    </message>
    <message>
        <location filename="../WizardFinishPage.cpp" line="140" />
        <source>The output folder "%1" does not exist.</source>
        <translation>Le répertoire cible « %1 » n'existe pas.</translation>
    </message>
    <message>
        <location filename="../WizardFinishPage.cpp" line="144" />
        <source>No program could show the folder "%1".</source>
        <translation>Aucun programme n'a pu montrer le répertoire « %1 ».</translation>
    </message>
</context>
<context>
    <name>WizardSheet</name>
    <message>
        <location filename="../WizardSheet.cpp" line="41" />
        <source>Back</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <location filename="../WizardSheet.cpp" line="42" />
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <location filename="../WizardSheet.cpp" line="43" />
        <source>Finish</source>
        <translation>Finish</translation>
    </message>
    <message>
        <location filename="../WizardSheet.cpp" line="44" />
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
</TS>