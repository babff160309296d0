// The in-app web view of this game runs no script; this file only completes the page "privacy.html".
